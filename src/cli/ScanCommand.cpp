/*
 * Implements the scan command: a path is loaded into a CRecordingLibrary whose group and file
 * lists are text collectors, and the result is printed either as tab-separated tables or as one
 * JSON object. The collectors are attached before LoadSource, so every row the library adds while
 * loading lands in their text. Headings come from the compiled string table in English. The JSON
 * form ignores the collected text and reads the library's groups and files directly, adding trip
 * figures computed for each group.
 */
#include "cli/Commands.h"

#include "cli/Json.h"
#include "cli/LoadSource.h"
#include "cli/PathArgument.h"
#include "library/IFileListView.h"
#include "library/IGroupListView.h"
#include "library/CRecordingLibrary.h"
#include "library/ListRowText.h"
#include "library/TripFigures.h"
#include "settings/CStringTable.h"
#include "settings/LoadLocalizedString.h"
#include "settings/ResourceIds.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Language ID under which headings and the damaged label are looked up in the compiled string
// table.
constexpr std::uint16_t kEnglish = 1033;

// Puts a tab after each column, then adds the last column and a newline; for example, columns
// {"a","b"} with last "L" give "a\tb\tL\n".
template <std::size_t N>
std::string TabLine(const std::array<std::string, N>& columns, const std::string& last)
{
    std::string line;
    for (const std::string& column : columns)
        line += column + '\t';
    return line + last + '\n';
}

// Heading line for a list: each ID is looked up in English, and "Lock" closes the line as the
// lock-flag column that every row ends with.
template <std::size_t N>
std::string TitleLine(const std::array<unsigned, N>& titleIds)
{
    std::array<std::string, N> titles;
    for (std::size_t i = 0; i < N; ++i)
        titles[i] = LoadLocalizedString(titleIds[i], kEnglish, CStringTable::Compiled());
    return TabLine(titles, "Lock");
}

// The two lists as text: the library fills them exactly as it fills the
// window's lists, and each row is formatted as those show it.
class CTextGroupList : public IGroupListView {
public:
    // A refill by the library starts the text over, so only the latest fill is printed.
    void DeleteAllRows() override { text.clear(); }
    // Highlighting, scrolling and check marks have no meaning in text; no row ever reads as
    // checked.
    void SetHighlight(int, bool) override {}
    void EnsureVisible(int) override {}
    bool IsChecked(int) const override { return false; }
    void SetChecked(int, bool) override {}
    // Each group row is formatted as the window shows it, with the lock flags as the last column;
    // the row is always accepted.
    bool AddGroupRow(int group, const std::string& resolution, std::uint64_t totalDurationMs, std::uint64_t totalSize,
                     std::uint32_t lockFlags, std::int64_t startTime) override
    {
        text += TabLine(FormatGroupRow(group, resolution, totalDurationMs, totalSize, startTime), LockFlagsText(lockFlags));
        return true;
    }

    std::string text;
};

class CTextFileList : public IFileListView {
public:
    void DeleteAllRows() override { text.clear(); }
    void SetHighlight(int, bool) override {}
    void EnsureVisible(int) override {}
    bool AddFileRow(int group, int indexInGroup, const std::string& folder, const std::string& name,
                    std::uint32_t durationMs, std::uint64_t size, std::uint32_t lockFlags,
                    std::int64_t startTime) override
    {
        text += TabLine(FormatFileRow(group, indexInGroup, folder, name, durationMs, size, startTime),
                        LockFlagsText(lockFlags));
        return true;
    }
    bool AddDamagedFileRow(int group, int indexInGroup, const std::string& folder, const std::string& name,
                           std::uint64_t size, std::uint32_t lockFlags) override
    {
        // A damaged file has no duration or start time; its row carries the English damaged label
        // instead, looked up again for each such row.
        const std::string damaged = LoadLocalizedString(IDS_DAMAGED, kEnglish, CStringTable::Compiled());
        text += TabLine(FormatDamagedFileRow(group, indexInGroup, folder, name, size, damaged), LockFlagsText(lockFlags));
        return true;
    }

    std::string text;
};

// The group's record and what the drive amounts to, from its GPS tracks.
std::string GroupJson(const RecordingGroup& g, const std::vector<RecordingFile>& files)
{
    // Trip figures come from the group's own slice of files, fileCount files from firstFile on;
    // distance gets three decimals and average speed one, and the rest are integers.
    const TripFigures trip = GroupTripFigures(files, g.firstFile, g.fileCount);
    return "{\"index\":" + std::to_string(g.index) + ",\"firstFile\":" + std::to_string(g.firstFile) +
           ",\"fileCount\":" + std::to_string(g.fileCount) + ",\"totalDurationMs\":" +
           std::to_string(g.totalDurationMs) + ",\"totalSize\":" + std::to_string(g.totalSize) +
           ",\"lockFlags\":" + std::to_string(g.lockFlags) + ",\"distanceKm\":" + JsonNumber(trip.distanceKm, 3) +
           ",\"drivingMs\":" + std::to_string(trip.drivingMs) + ",\"topSpeedKmh\":" +
           std::to_string(trip.topSpeedKmh) + ",\"averageSpeedKmh\":" + JsonNumber(trip.averageSpeedKmh, 1) + "}";
}

// The parser's fields under the names `tavrel-cli probe` uses.
std::string FileJson(const RecordingFile& f)
{
    return "{\"name\":" + JsonString(f.name) + ",\"root\":" + JsonString(f.root) +
           ",\"subfolder\":" + JsonString(f.subfolder) + ",\"lockFlags\":" + std::to_string(f.lockFlags) +
           ",\"groupStart\":" + std::to_string(f.groupStart) + ",\"damaged\":" + (f.damaged ? "true" : "false") +
           "," + VideoFileInfoFields(f.info) + "}";
}

// Items separated by commas inside brackets; an empty vector gives "[]".
template <class T, class ToJson>
std::string JsonArray(const std::vector<T>& items, ToJson toJson)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + toJson(items[i]);
    return out + "]";
}

void PrintJson(const CRecordingLibrary& library)
{
    // Each group is given the whole file list, since a group names only its first file and its
    // count.
    const auto groupJson = [&](const RecordingGroup& g) { return GroupJson(g, library.Files()); };
    std::printf("{\"groups\":%s,\"files\":%s}\n", JsonArray(library.Groups(), groupJson).c_str(),
                JsonArray(library.Files(), FileJson).c_str());
}

} // namespace

// Returns LoadSource's status unless that is a usage error, so a load that partly failed still
// prints what was loaded.
int ScanCommand(const Arguments& args)
{
    const std::optional<PathArgument> parsed = ParsePathArgument(args);
    if (!parsed) {
        std::fputs("usage: tavrel-cli scan PATH [--json]\n", stderr);
        return kExitUsage;
    }
    const std::string& path = parsed->path;
    const bool json = parsed->json;

    CTextGroupList groupList;
    CTextFileList fileList;
    CRecordingLibrary library;
    // Attached before loading, so the rows the library adds while loading reach the text lists.
    library.Attach({.groupList = &groupList, .fileList = &fileList});
    const int loaded = LoadSource(library, path);
    if (loaded == kExitUsage)
        return loaded;
    // Plain text: the group heading and rows, a blank line, then the file heading and rows.
    if (json)
        PrintJson(library);
    else
        std::printf("%s%s\n%s%s", TitleLine(kGroupListTitleIds).c_str(), groupList.text.c_str(),
                    TitleLine(kFileListTitleIds).c_str(), fileList.text.c_str());
    return loaded;
}
