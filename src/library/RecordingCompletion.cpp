/*
 * Fills gaps in a recording's VideoFileInfo from what lies outside its container: the start time
 * from a camera name, the telemetry family from side files beside the video, and the paths of
 * those side files. CompleteSingleRecording runs the steps in order. Side files come first because
 * TakeFamilyFromSideFiles reads the info.sideFiles mask that SideFilesOnDisk produces.
 */
#include "library/RecordingCompletion.h"

#include "library/CameraNames.h"
#include "media/LocalTime.h"
#include "media/SideFiles.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// Each entry is one bit of the kinds mask, and both loops below probe the kinds in this order.
constexpr SideFile kKinds[] = {kSideGps, kSide3gf, kSideNmea, kSideGpx};

} // namespace

void TakeStartTimeFromName(VideoFileInfo& info, std::string_view name)
{
    // A nonzero start time from the container wins; the name is only used when it is 0.
    if (info.startTime != 0)
        return;
    const std::optional<CameraName> camera = ReadCameraName(name);
    if (!camera || !camera->started)
        return;
    // When the local time cannot be converted, startTime stays 0.
    if (const std::optional<std::int64_t> seconds = LocalTimeToEpoch(*camera->started))
        info.startTime = *seconds;
}

void TakeFamilyFromSideFiles(VideoFileInfo& info)
{
    // A family already read from the container is kept, and with no side files there is nothing to
    // choose from.
    if (info.family != TelemetryFamily::None || info.sideFiles == 0)
        return;
    // The checks run in priority order, so a video with both ".nmea" and ".gpx" side files gets
    // Nmea.
    if (info.sideFiles & (kSideGps | kSide3gf))
        info.family = TelemetryFamily::BlackVue;
    else if (info.sideFiles & kSideNmea)
        info.family = TelemetryFamily::Nmea;
    else if (info.sideFiles & kSideGpx)
        info.family = TelemetryFamily::Gpx;
    // Reached whenever some side-file bit is set; the fields are cleared whichever family was
    // picked.
    info.gpsOffset = info.gsensorOffset = 0;
    info.gpsSize = info.gsensorSize = 0;
}

std::uint8_t SideFilesOnDisk(const std::string& videoPath)
{
    std::uint8_t kinds = 0;
    for (const SideFile kind : kKinds) {
        if (!FindSideFile(videoPath, kind).empty())
            kinds |= kind;
    }
    return kinds;
}

void CompleteSingleRecording(const std::string& path, VideoFileInfo& info)
{
    info.sideFiles = SideFilesOnDisk(path);
    TakeStartTimeFromName(info, std::filesystem::path(path).filename().string());
    TakeFamilyFromSideFiles(info);
}

std::vector<std::string> SideFilePaths(const std::string& videoPath, std::uint8_t kinds)
{
    // Each requested kind is first confirmed with FindSideFile; if none is found, the function
    // returns before listing the folder.
    std::uint8_t present = 0;
    for (const SideFile kind : kKinds) {
        if ((kinds & kind) != 0 && !FindSideFile(videoPath, kind).empty())
            present |= kind;
    }
    if (present == 0)
        return {};
    // A FAT card answers to either spelling of a name: the names are read
    // from the folder, so that a copy keeps the one the camera wrote.
    const std::filesystem::path video(videoPath);
    const std::filesystem::path folder = video.has_parent_path() ? video.parent_path() : std::filesystem::path(".");
    const std::string videoName = video.filename().string();
    std::vector<std::pair<std::uint8_t, std::string>> found;
    std::error_code ec;
    // With an error_code, an unreadable folder yields no entries instead of throwing, so the
    // result is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        // SideFileKind matches the entry against the video's name; entries whose kind was not
        // confirmed above are ignored.
        if (const std::uint8_t kind = SideFileKind(videoName, name); (kind & present) != 0)
            found.emplace_back(kind, std::move(name));
    }
    // In a fixed order, whatever order the folder lists them in.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    // Since found was sorted as pairs, the paths come ordered by kind bit value first, then by
    // name.
    for (const auto& [kind, name] : found)
        paths.push_back((folder / name).string());
    return paths;
}
