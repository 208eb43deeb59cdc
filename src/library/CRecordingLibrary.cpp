#include "library/CRecordingLibrary.h"

#include "library/ICurveView.h"
#include "library/IMapView.h"
#include "library/IScanCounter.h"
#include "library/RecordingCompletion.h"
#include "library/RecordingNameRule.h"
#include "library/ScanRecordings.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

void CRecordingLibrary::Attach(const LibraryViews& attached)
{
    files.clear();
    groups.clear();
    members.clear();
    currentFile = -1;
    currentGroup = -1;
    views = attached;
}

void CRecordingLibrary::Reset()
{
    files.clear();
    groups.clear();
    members.clear();
    currentFile = -1;
    currentGroup = -1;
    ClearLists();
    // The telemetry stays until the next file is opened: a window may still
    // show the old recording's instruments until then.
    if (views.curve)
        views.curve->ClearSamples();
    // A list of the old card's recordings must not stay to be played.
    if (views.map)
        views.map->CloseNearby();
}

int CRecordingLibrary::Load(const std::string& folder, const std::string& fileName)
{
    Reset();
    if (views.curve)
        views.curve->Invalidate();
    const bool found = fileName.empty() ? ScanFolder(folder) : AddSingleFile(folder, fileName);
    if (!found)
        return 0;
    GroupFiles();
    return 1;
}

void CRecordingLibrary::Adopt(std::vector<RecordingFile> scanned)
{
    Reset();
    if (views.curve)
        views.curve->Invalidate();
    files = std::move(scanned);
    GroupFiles();
}

void CRecordingLibrary::GroupFiles()
{
    if (files.empty())
        return;
    SortByStartTime();
    BuildGroups();
}

void CRecordingLibrary::SkipFolder(const std::string& folder)
{
    std::error_code ec;
    skippedFolder = std::filesystem::weakly_canonical(folder, ec);
}

bool CRecordingLibrary::ScanFolder(const std::string& folder)
{
    ScanResult scan = ScanRecordings(folder, skippedFolder, {}, [this](int examined) {
        if (views.scanCounter)
            views.scanCounter->ShowCount(examined);
    });
    files = std::move(scan.files);
    return scan.outcome != WalkOutcome::FolderMissing;
}

bool CRecordingLibrary::AddSingleFile(const std::string& folder, const std::string& fileName)
{
    RecordingFile file;
    file.name = fileName;
    file.root = folder;
    const std::string path = (folder.ends_with('/') ? folder : folder + '/') + fileName;
    struct stat st {};
    // A file that is there but cannot be reached (no permission) loads as
    // nothing, like any other file that holds no recording.
    if (::stat(path.c_str(), &st) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    // A file the user chose is taken whatever its name; one that does not
    // parse is listed as damaged. Anything but a regular file is no recording.
    FileStatus status;
    if (ParseRecording(file, path, &status)) {
        file.lockFlags = RecordingLockFlags(file, status.readOnly);
        CompleteSingleRecording(path, file.info);
        files.push_back(std::move(file));
    } else if (S_ISREG(st.st_mode)) {
        file.lockFlags = RecordingLockFlags(file, (st.st_mode & S_IWUSR) == 0);
        MarkDamaged(file, static_cast<std::uint64_t>(st.st_size));
        // Its side files still go where it goes.
        file.info.sideFiles = SideFilesOnDisk(path);
        files.push_back(std::move(file));
    }
    return true;
}

void CRecordingLibrary::SortByStartTime()
{
    // Stable, so recordings with equal start times keep the scan's order
    // from one load to the next. Damaged ones have no time and come last.
    std::stable_sort(files.begin(), files.end(), [](const RecordingFile& a, const RecordingFile& b) {
        return std::pair(a.damaged, a.info.startTime) < std::pair(b.damaged, b.info.startTime);
    });
}

std::string CRecordingLibrary::FilePath(int index) const
{
    return IsFileIndex(index) ? files[static_cast<std::size_t>(index)].FullPath() : std::string();
}

std::string CRecordingLibrary::CurrentFilePath() const { return FilePath(currentFile); }
