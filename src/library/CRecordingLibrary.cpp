#include "library/CRecordingLibrary.h"

#include "library/CCurveView.h"
#include "library/CScanCounter.h"
#include "library/RecordingNameRule.h"
#include "library/WalkFolder.h"
#include "media/ParserForName.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace {

// Fills file.info from the container at `path`; true when it is a recording.
bool ParseRecording(RecordingFile& file, const std::string& path, FileStatus* status = nullptr)
{
    auto parser = ParserForName(file.name);
    parser->SetInfoTarget(&file.info);
    parser->SetStatusTarget(status);
    return parser->Parse(path) == 0;
}

// What is left of a recording its parser refused: the file itself, which an
// archive must still copy (a power cut leaves the last one without its index).
void MarkDamaged(RecordingFile& file, std::uint64_t size)
{
    file.info = VideoFileInfo{};
    file.info.fileSize = size;
    file.damaged = true;
}

// Snapshots and other files of a card may pass the name rule; only video
// containers count as recordings when they do not parse.
bool HasVideoExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == "MOV" || extension == "MP4" || extension == "3GP" || extension == "AVI";
}

} // namespace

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
}

int CRecordingLibrary::Load(const std::string& folder, const std::string& fileName)
{
    Reset();
    if (views.curve)
        views.curve->Invalidate();
    const bool found = fileName.empty() ? ScanFolder(folder) : AddSingleFile(folder, fileName);
    if (!found)
        return 0;
    if (!files.empty()) {
        SortByStartTime();
        BuildGroups();
    }
    return 1;
}

void CRecordingLibrary::Release()
{
    gpsData = {};
    gsensorData = {};
    files = {};
    groups = {};
    members = {};
}

void CRecordingLibrary::SkipFolder(const std::string& folder)
{
    std::error_code ec;
    skippedFolder = std::filesystem::weakly_canonical(folder, ec);
}

bool CRecordingLibrary::IsSkipped(const WalkEntry& entry) const
{
    if (skippedFolder.empty())
        return false;
    const std::filesystem::path relative = (scannedRoot / entry.relativePath).lexically_relative(skippedFolder);
    return !relative.empty() && *relative.begin() != "..";
}

bool CRecordingLibrary::ScanFolder(const std::string& folder)
{
    scanCount = 0;
    std::error_code ec;
    scannedRoot = std::filesystem::weakly_canonical(folder, ec);
    return WalkFolder(folder, [this](const WalkEntry& entry) { AddScannedFile(entry); }) != WalkOutcome::FolderMissing;
}

void CRecordingLibrary::AddScannedFile(const WalkEntry& entry)
{
    if (entry.isFolder || IsSkipped(entry))
        return;
    if (PassesRecordingNameRule(entry.name)) {
        RecordingFile file;
        file.lockFlags = RecordingLockFlags(entry.name, entry.data.readOnly);
        file.name = entry.name;
        file.root = entry.root;
        file.subfolder = entry.relativePath;
        if (ParseRecording(file, file.FullPath())) {
            files.push_back(std::move(file));
        } else if (HasVideoExtension(entry.name)) {
            MarkDamaged(file, entry.data.size);
            files.push_back(std::move(file));
        }
    }
    if (views.scanCounter)
        views.scanCounter->ShowCount(scanCount);
    ++scanCount;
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
        file.lockFlags = RecordingLockFlags(fileName, status.readOnly);
        files.push_back(std::move(file));
    } else if (S_ISREG(st.st_mode)) {
        file.lockFlags = RecordingLockFlags(fileName, (st.st_mode & S_IWUSR) == 0);
        MarkDamaged(file, static_cast<std::uint64_t>(st.st_size));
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
