#pragma once

#include <cstdint>
#include <string_view>

// The two NMEA 0183 sentences that carry a position: RMC (position, speed,
// course, date) and GGA (position, altitude). Any talker ("GP", "GN", ...).
enum class NmeaKind : std::uint8_t { Rmc, Gga };

// One sentence in decoded units: degrees, km/h, metres, UTC.
struct NmeaSentence {
    NmeaKind kind = NmeaKind::Rmc;
    std::int64_t timeOfDayMs = -1; // UTC time of day of the position; -1 when the field is empty
    std::int64_t utcMs = 0;        // RMC only: date and time, ms since 1970 UTC; 0 when either is empty
    bool fix = false;              // RMC status "A" or GGA quality above 0; the position is empty otherwise
    double latitude = 0;           // degrees, north positive
    double longitude = 0;          // degrees, east positive
    double speedKmh = 0;           // RMC only
    double headingDegrees = 0;     // RMC only
    bool hasAltitude = false;      // GGA only
    double altitude = 0;           // metres above mean sea level
};

// Parses one RMC or GGA sentence, "$GPRMC,...*hh" with or without its line
// ending. False for any other sentence and for a damaged one: a checksum that
// does not match, a field that is not a number where one belongs, a time or
// position out of range. A sentence without checksum is taken as it is.
bool ParseNmeaSentence(std::string_view line, NmeaSentence& out);
