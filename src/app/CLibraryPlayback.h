/*
 * Adapts a CRecordingLibrary to the IPlaybackLibrary interface that playback uses. Both the
 * library and the optional drive explorer are held without ownership and must outlive this object.
 */
#pragma once

#include "playback/IPlaybackLibrary.h"

class CDriveExplorer;
class CRecordingLibrary;

// The recording library as playback sees it.
class CLibraryPlayback final : public IPlaybackLibrary {
public:
    // `drive`, when given, shows the group around each file opened.
    explicit CLibraryPlayback(CRecordingLibrary& library, CDriveExplorer* drive = nullptr)
        : m_library(library), m_drive(drive)
    {
    }

    int FileCount() const override;
    int CurrentFile() const override;
    int SelectFile(int index) override;
    int SelectGroup(int group) override;
    int OpenTelemetry(int index) override;
    std::string FilePath(int index) const override;
    bool IsPlayable(int index) const override;
    int UpdateTelemetry(std::int64_t ms, bool curveShown, bool mapShown) override;
    int DrawDrivenRoute(std::int64_t ms) override;
    double GpsRecordsPerSecond() const override;
    int CurrentPictureSize(int& width, int& height) override;

private:
    // A reference, so an adapter always has a library and cannot be rebound to another one.
    CRecordingLibrary& m_library;
    // May be null. Checked before each use.
    CDriveExplorer* m_drive;
};
