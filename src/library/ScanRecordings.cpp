#include "library/ScanRecordings.h"

#include "library/RecordingCompletion.h"
#include "library/RecordingNameRule.h"
#include "library/ScanListing.h"
#include "media/ParserForName.h"

#include <cctype>

namespace {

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

// True when `subfolder` of the scanned `root` lies at or below `skipped`.
bool IsBelow(const std::filesystem::path& root, const std::string& subfolder, const std::filesystem::path& skipped)
{
    if (skipped.empty())
        return false;
    const std::filesystem::path relative = (root / subfolder).lexically_relative(skipped);
    return !relative.empty() && *relative.begin() != "..";
}

// What the scan keeps of a file the walk listed.
struct ListedFile {
    bool present = false;  // false when it is gone, or no longer a regular file
    bool parsed = false;
    std::uint64_t size = 0;
    bool readOnly = false;
};

// Parses a file the walk listed, opened by its name in its open folder; its
// size and lock come from the parser's open, which saves a status call per
// file. A file the open refused (one the user may not read) is asked of the
// file system instead.
ListedFile ParseListedRecording(RecordingFile& file, const WalkEntry& entry)
{
    auto parser = ParserForName(file.name);
    parser->SetInfoTarget(&file.info);
    parser->SetListedIn(entry.folderFd);
    const bool parsed = parser->Parse(file.FullPath()) == 0;
    if (parsed)
        TakeStartTimeFromName(file.info, file.name);
    if (parser->FileOpened())
        return {true, parsed, parser->FileLength(), parser->FileReadOnly()};
    const std::optional<FindData> data = entry.Data();
    if (!data)
        return {};
    return {true, false, data->size, data->readOnly};
}

} // namespace

bool ParseRecording(RecordingFile& file, const std::string& path, FileStatus* status)
{
    auto parser = ParserForName(file.name);
    parser->SetInfoTarget(&file.info);
    parser->SetStatusTarget(status);
    if (parser->Parse(path) != 0)
        return false;
    TakeStartTimeFromName(file.info, file.name);
    return true;
}

void MarkDamaged(RecordingFile& file, std::uint64_t size)
{
    file.info = VideoFileInfo{};
    file.info.fileSize = size;
    file.damaged = true;
}

ScanResult ScanRecordings(const std::string& folder, const std::filesystem::path& skipped, std::stop_token stop,
                          const std::function<void(int examined)>& examined)
{
    ScanResult result;
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
    int count = 0;
    std::vector<ListedSideFile> sides;
    result.outcome = WalkFolder(folder, [&](const WalkEntry& entry) {
        if (entry.isFolder || IsBelow(root, entry.relativePath, skipped))
            return;
        if (IsSideFileName(entry.name)) {
            sides.push_back({entry.relativePath, entry.name});
        } else if (PassesRecordingNameRule(entry.name)) {
            RecordingFile file;
            file.name = entry.name;
            file.root = entry.root;
            file.subfolder = entry.relativePath;
            const ListedFile listed = ParseListedRecording(file, entry);
            file.lockFlags = RecordingLockFlags(file, listed.readOnly);
            if (listed.parsed) {
                result.files.push_back(std::move(file));
            } else if (listed.present && HasVideoExtension(entry.name)) {
                MarkDamaged(file, listed.size);
                result.files.push_back(std::move(file));
            }
        }
        if (examined)
            examined(count);
        ++count;
    }, stop);
    AttachSideFiles(result.files, sides);
    DropPairedRearRecordings(result.files);
    return result;
}
