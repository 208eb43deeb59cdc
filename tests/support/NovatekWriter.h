#pragma once

#include "support/ByteWriter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

// The freeGPS block layouts of Novatek-based firmware. The first group is
// found through the "moov/gps " index, the second by searching "mdat";
// the last group stores its positions enciphered.
enum class NovatekLayout {
    // listed
    Classic,             // floats in degrees and minutes, speed in knots
    ClassicWithDoubles,  // the same, repeated as doubles with an altitude
    NmeaText,            // NMEA sentences after the camera's date text, accelerometer in 1/256 g
    A119v3,              // floats after the date, accelerometer in 1/256 g
    SouthHeading,        // floats, speed in km/h, heading from the south
    DateFirst,           // date before time, floats, altitude, accelerometer in milli-g
    // found
    Doubles,             // doubles, accelerometer in milli-g
    IntegerDegrees,      // "IQS": 1e-7 degree integers, speed in cm/s, altitude in mm
    ClassicFound,        // the classic layout without an index
    FloatsWithAccel,     // floats, speed in km/h, accelerometer in milli-g
    Timeless,            // several undated 32-byte records per block
    EarlyDoubles,        // doubles right after the time, accelerometer in milli-g
    BigEndianRecords,    // big-endian integer records
    // enciphered
    XorText,
    ShiftedText,
    CipheredDoubles,
    Eachpai,
    CipheredPositions,
    AtcRing,
};

bool IsListedLayout(NovatekLayout layout);

// One second of a track as the receiver saw it (UTC).
struct NovatekPoint {
    int year = 2021, month = 6, day = 12, hour = 14, minute = 30, second = 0;
    bool fix = true;
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees
    double speedKmh = 0;
    double heading = 0;
    double altitude = 0;
    double ax = 0, ay = 0, az = 0;  // g
};

inline constexpr std::uint32_t kNovatekBlockSize = 0x8000;

// One block: a "free" box of `size` bytes whose payload starts with "GPS ".
// Values are stored as the layout stores them (degrees and minutes, knots,
// fixed-point accelerometer words), so a reader sees their rounding.
Bytes NovatekBlock(NovatekLayout layout, const NovatekPoint& point, std::uint32_t size = kNovatekBlockSize);
// A block whose one record the layout stores as several: Timeless and
// BigEndianRecords hold all `points` in one block.
Bytes NovatekMultiBlock(NovatekLayout layout, const std::vector<NovatekPoint>& points,
                        std::uint32_t size = kNovatekBlockSize);

// One entry of "moov/gps ".
struct NovatekIndexEntry {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// A MOV recording of one second per block: each block starts on a 32 KiB
// boundary of the file inside "mdat". With `index`, "moov" ends with a
// "gps " box listing the blocks; `editIndex` may change the entries first
// and `indexCount` replaces the count the box states. "moov" follows
// "mdat" as the cameras write it, or precedes it with `moovFirst`.
struct NovatekRecording {
    std::vector<Bytes> blocks;
    bool index = true;
    std::function<void(std::vector<NovatekIndexEntry>&)> editIndex;
    std::optional<std::uint32_t> indexCount;
    bool moovFirst = false;
    bool aligned = true;  // false: each block follows the last (only an index finds them then)
};
Bytes NovatekMov(const NovatekRecording& recording);

// The usual case: one block per point in `layout`, indexed when the layout is listed.
Bytes NovatekMov(NovatekLayout layout, const std::vector<NovatekPoint>& points);

} // namespace fixtures
