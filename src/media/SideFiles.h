#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Telemetry some cameras write into files beside the video, named like it
// with another extension. A folder scan learns of them from the listing it
// reads anyway, so looking for them costs no system call.
enum SideFile : std::uint8_t {
    kSideGps = 0x01,   // NMEA lines with times (BlackVue ".gps")
    kSide3gf = 0x02,   // accelerometer records (BlackVue ".3gf")
    kSideNmea = 0x04,  // NMEA sentences (".nmea", ".NMEA")
    kSideGpx = 0x08,   // a GPX track (".gpx", ".GPX")
};

// The kind of side file `otherName` is for the video `videoName`: the same
// base name with one of the kind's extensions; 0 when it is none.
std::uint8_t SideFileKind(std::string_view videoName, std::string_view otherName);

// The side file of `kind` beside the video at `videoPath` as it exists on
// disk; "" when there is none.
std::string FindSideFile(const std::string& videoPath, SideFile kind);
