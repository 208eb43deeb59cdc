#pragma once

#include "media/LocalTime.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The names other camera families give their recordings. Each family names
// the camera (front or rear) in the name; most also carry the local clock
// time the recording started at and whether it is an event recording.
//
//   BlackVue  YYYYMMDD_HHMMSS_<mode><camera>[L].mp4   20240501_101500_NF.mp4
//             mode N normal, P parking; E driving impact, I parking impact,
//             O overspeed, A hard acceleration, T hard cornering, B hard
//             braking, R/X/G geofence enter/exit/pass, D drowsy and
//             M manual are events. camera F front, R rear, I interior.
//   70mai     <NO|EV|PA>YYYYMMDD-HHMMSS-<number><F|R>.MP4
//             NO20240501-101500-000123F.MP4; EV is an event, PA parking.
//   Novatek   YYYY_MMDD_HHMMSS[_[number][F|R|A|B]].MP4 or .MOV
//             2024_0501_101500_001F.MP4, 2024_0501_101500_F.MP4; A and B
//             name the front and rear camera on some models.
//   GoPro     GHnnnnnn.MP4, GXnnnnnn.MP4 (chapter and number), GOPRnnnn.MP4,
//             GPnnnnnn.MP4; no time, no second camera.
//
// Only video files (.MP4, .MOV in either case) carry these names: the
// cameras' snapshots and side files share the base name but are no
// recordings.
enum class NamingFamily { BlackVue, SeventyMai, Novatek, GoPro };

struct CameraName {
    NamingFamily family = NamingFamily::BlackVue;
    std::optional<LocalDateTime> started;  // the camera's local clock, when the name has it
    bool event = false;                    // the camera keeps it apart from the recording loop
    std::size_t cameraAt = std::string_view::npos;  // offset of the letter naming the camera
};

// The family naming of a file name; none for any other name.
std::optional<CameraName> ReadCameraName(std::string_view name);

// Whether a folder's name is one the families keep their event or locked
// recordings in: 70mai's "Event"/"EV"/"Lock", Novatek's "EMR"/"RO"/"Event"
// (any case).
bool IsEventFolderName(std::string_view folderName);

// Where the other camera's recording of `name` may lie, most likely first:
// beside it, then in the sibling folder that camera records into ("Front"
// and "Rear" or "Back", "F" and "R"). `folder` is empty or ends with '/'.
// From a front recording (`fromFront`) these are rear ones and the other
// way round; empty when `name` is no recording of such a camera.
std::vector<std::string> OtherCameraPaths(std::string_view folder, std::string_view name, bool fromFront);
