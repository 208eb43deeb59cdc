#pragma once

#include "support/ByteWriter.h"

#include <cstdint>
#include <vector>

namespace fixtures {

// One record of the camera's "GPS " box, in decoded units.
struct SeventyMaiRecord {
    std::uint32_t seconds = 0;  // since the start of the recording
    double latitude = 0;        // degrees
    double longitude = 0;
    double speedKmh = 0;
    bool fix = true;            // false: hemisphere bytes and position left zero
};

// The box's payload: 36-byte little-endian records, then `zeroRecords`
// records of zeros, the unused tail the camera leaves.
Bytes SeventyMaiGpsPayload(const std::vector<SeventyMaiRecord>& records, std::size_t zeroRecords = 2);

// A recording of `durationMs` with a top-level "GPS " box of `payload`.
Bytes SeventyMaiMov(const Bytes& payload, std::uint32_t durationMs = 60000);

} // namespace fixtures
