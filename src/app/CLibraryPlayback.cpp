/*
 * Forwards each IPlaybackLibrary call to the CRecordingLibrary. Only two methods add anything:
 * IsPlayable checks the index itself, and OpenTelemetry tells the drive explorer, when there is
 * one, to show the file that was opened.
 */
#include "app/CLibraryPlayback.h"

#include "library/CDriveExplorer.h"
#include "library/CRecordingLibrary.h"

int CLibraryPlayback::FileCount() const
{
    return static_cast<int>(m_library.Files().size());
}

int CLibraryPlayback::CurrentFile() const
{
    return m_library.CurrentFile();
}

int CLibraryPlayback::SelectFile(int index)
{
    return m_library.SelectFile(index);
}

int CLibraryPlayback::SelectGroup(int group)
{
    return m_library.SelectGroup(group);
}

int CLibraryPlayback::OpenTelemetry(int index)
{
    const int opened = m_library.OpenTelemetry(index);
    // The drive explorer is optional. It is told only when the open returns nonzero.
    if (opened && m_drive)
        m_drive->ShowCurrentFile();
    return opened;
}

std::string CLibraryPlayback::FilePath(int index) const
{
    return m_library.FilePath(index);
}

bool CLibraryPlayback::IsPlayable(int index) const
{
    // A negative or out-of-range index gives false instead of indexing past Files(). Files marked
    // damaged are never playable.
    return index >= 0 && static_cast<std::size_t>(index) < m_library.Files().size() &&
           !m_library.Files()[static_cast<std::size_t>(index)].damaged;
}

int CLibraryPlayback::UpdateTelemetry(std::int64_t ms, bool curveShown, bool mapShown)
{
    return m_library.UpdateTelemetry(ms, curveShown, mapShown);
}

int CLibraryPlayback::DrawDrivenRoute(std::int64_t ms)
{
    return m_library.DrawDrivenRoute(ms);
}

double CLibraryPlayback::GpsRecordsPerSecond() const
{
    return m_library.GpsRatePerSecond();
}

// The library fills its result through pointers, so the references are passed as their addresses.
int CLibraryPlayback::CurrentPictureSize(int& width, int& height)
{
    return m_library.CurrentPictureSize(&width, &height);
}
