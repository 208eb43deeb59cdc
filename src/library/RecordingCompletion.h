#pragma once

#include "media/VideoFileInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a recording's name and side files tell when its container does not.

// The start time another family's name carries (CameraNames.h), taken when
// the container gave none. The name holds the camera's local clock time,
// converted with LocalTimeToEpoch like the camera dates inside containers.
void TakeStartTimeFromName(VideoFileInfo& info, std::string_view name);

// When the container holds no telemetry, the side files are the track:
// ".gps"/".3gf" are BlackVue's (read from the files, so the four location
// fields stay 0), else ".nmea", else ".gpx".
void TakeFamilyFromSideFiles(VideoFileInfo& info);

// The SideFile kinds on disk beside the video at `videoPath`.
std::uint8_t SideFilesOnDisk(const std::string& videoPath);

// A recording opened on its own, parsed into `info`: its side files as they
// are on disk, then what its name and side files tell.
void CompleteSingleRecording(const std::string& path, VideoFileInfo& info);

// The side files on disk beside the video at `videoPath` of the SideFile
// kinds in `kinds`.
std::vector<std::string> SideFilePaths(const std::string& videoPath, std::uint8_t kinds);

// Every kind of side file there is.
inline constexpr std::uint8_t kAnySideFile = 0x0F;
