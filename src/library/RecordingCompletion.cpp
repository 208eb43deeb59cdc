#include "library/RecordingCompletion.h"

#include "library/CameraNames.h"
#include "media/LocalTime.h"
#include "media/SideFiles.h"

#include <filesystem>

namespace {

constexpr SideFile kKinds[] = {kSideGps, kSide3gf, kSideNmea, kSideGpx};

} // namespace

void TakeStartTimeFromName(VideoFileInfo& info, std::string_view name)
{
    if (info.startTime != 0)
        return;
    const std::optional<CameraName> camera = ReadCameraName(name);
    if (!camera || !camera->started)
        return;
    if (const std::optional<std::int64_t> seconds = LocalTimeToEpoch(*camera->started))
        info.startTime = *seconds;
}

void TakeFamilyFromSideFiles(VideoFileInfo& info)
{
    if (info.family != TelemetryFamily::None || info.sideFiles == 0)
        return;
    if (info.sideFiles & (kSideGps | kSide3gf))
        info.family = TelemetryFamily::BlackVue;
    else if (info.sideFiles & kSideNmea)
        info.family = TelemetryFamily::Nmea;
    else if (info.sideFiles & kSideGpx)
        info.family = TelemetryFamily::Gpx;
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
    std::vector<std::string> paths;
    for (const SideFile kind : kKinds) {
        if ((kinds & kind) == 0)
            continue;
        if (std::string found = FindSideFile(videoPath, kind); !found.empty())
            paths.push_back(std::move(found));
    }
    return paths;
}
