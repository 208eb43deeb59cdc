#pragma once

#include <cstdint>
#include <string_view>

// The way a camera stores its telemetry. Each family has its own decoder.
enum class TelemetryFamily : std::uint8_t {
    None,       // no telemetry found
    Zel,        // "gps0"/"gsen" boxes (MOV) or chunks (AVI)
    Novatek,    // "freeGPS " blocks, found through "moov/gps " or in "mdat"
    BlackVue,   // a top-level "free" box holding "gps " and "3gf ", or .gps/.3gf side files
    SeventyMai, // a top-level "GPS " box
    GoPro,      // a "gpmd" track in GPMF
    Nmea,       // a .nmea side file
    Gpx,        // a .gpx side file
};

// The family's name as tavrel-cli reports it.
std::string_view FamilyName(TelemetryFamily family);
