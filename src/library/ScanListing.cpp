/*
 * Reworks a scan's file list from names alone. Side files are matched to recordings that share
 * their folder and base name, and rear recordings whose front recording is listed too are removed.
 * Both functions change the vector in place.
 */
#include "library/ScanListing.h"

#include "library/CameraNames.h"
#include "library/RecordingCompletion.h"
#include "media/SideFiles.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The base name drops everything from the last dot on: "a.b.MOV" gives "a.b", and a name without a
// dot is its own base.
std::string_view BaseName(std::string_view name) { return name.substr(0, name.rfind('.')); }

// The subfolder and name are joined as they are, with no separator added between them.
std::string PlaceOf(const RecordingFile& file) { return file.subfolder + file.name; }

} // namespace

// The name's own extension decides: seen as the video, its base name is
// the side file's.
bool IsSideFileName(std::string_view name) { return SideFileKind(name, name) != 0; }

void AttachSideFiles(std::vector<RecordingFile>& files, const std::vector<ListedSideFile>& sides)
{
    if (sides.empty())
        return;
    // Keyed by folder and base name: a card holds thousands of recordings.
    std::unordered_multimap<std::string, std::size_t> byBase;
    for (std::size_t i = 0; i < files.size(); ++i)
        byBase.emplace(files[i].subfolder + std::string(BaseName(files[i].name)), i);
    for (const ListedSideFile& side : sides) {
        // A multimap is used because "A.MOV" and "A.MP4" in one folder share a base name, so both
        // get the side file. SideFileKind decides which bit each one gets.
        const auto [first, last] = byBase.equal_range(side.relativePath + std::string(BaseName(side.name)));
        for (auto it = first; it != last; ++it) {
            RecordingFile& file = files[it->second];
            file.info.sideFiles |= SideFileKind(file.name, side.name);
        }
    }
    for (RecordingFile& file : files) {
        // Damaged files had their info reset, so they take no family from side files.
        if (!file.damaged)
            TakeFamilyFromSideFiles(file.info);
    }
}

void DropPairedRearRecordings(std::vector<RecordingFile>& files)
{
    const auto isRear = [](const RecordingFile& file) {
        return !OtherCameraPaths(file.subfolder, file.name, false).empty();
    };
    // When no file has a front path, the function returns before building the set of places.
    if (std::none_of(files.begin(), files.end(), isRear))
        return;
    std::unordered_set<std::string> places;
    for (const RecordingFile& file : files)
        places.insert(PlaceOf(file));
    std::erase_if(files, [&](const RecordingFile& file) {
        const std::vector<std::string> fronts = OtherCameraPaths(file.subfolder, file.name, false);
        // A file is removed when any of its front paths is among the listed places.
        return std::any_of(fronts.begin(), fronts.end(), [&](const std::string& front) { return places.contains(front); });
    });
}
