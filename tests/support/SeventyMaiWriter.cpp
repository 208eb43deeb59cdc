/*
 * Builds test recordings that carry a top-level "GPS " box of fixed-size little-endian records.
 * SeventyMaiGpsPayload encodes each record and pads with zero records, and SeventyMaiMov wraps any
 * payload in a minimal MOV whose video track sets the duration.
 */
#include "support/SeventyMaiWriter.h"

#include "support/MovWriter.h"

#include "media/NmeaDegrees.h"

#include <cmath>

namespace fixtures {

namespace {

// ddmm.mmm times 1000.
std::uint32_t Stored(double degrees)
{
    // The absolute value is stored because the hemisphere letter written beside it carries the
    // sign.
    return static_cast<std::uint32_t>(std::lround(DegreesToNmea(std::fabs(degrees)) * 1000));
}

} // namespace

Bytes SeventyMaiGpsPayload(const std::vector<SeventyMaiRecord>& records, std::size_t zeroRecords)
{
    Bytes out;
    for (const SeventyMaiRecord& r : records) {
        // 4+4+4+4+1+4+1+4+10 bytes make each record 36 bytes, matching the zero-record padding
        // below.
        PutLE(out, 1, 4);
        PutLE(out, 1, 4);
        PutLE(out, r.seconds, 4);
        PutLE(out, static_cast<std::uint64_t>(std::lround(r.speedKmh * 1000)), 4);
        out.push_back(r.fix ? (r.latitude < 0 ? 'S' : 'N') : 0);
        PutLE(out, r.fix ? Stored(r.latitude) : 0, 4);
        out.push_back(r.fix ? (r.longitude < 0 ? 'W' : 'E') : 0);
        PutLE(out, r.fix ? Stored(r.longitude) : 0, 4);
        PutLE(out, 0, 10);
    }
    // Appends `zeroRecords` blank records of 36 bytes each after the real ones.
    out.resize(out.size() + zeroRecords * 36, 0);
    return out;
}

Bytes SeventyMaiMov(const Bytes& payload, std::uint32_t durationMs)
{
    return MovBytes({Ftyp(), Moov({VideoTrak(1000, durationMs, 1920, 1080)}), Leaf("GPS ", payload), Mdat(64)});
}

} // namespace fixtures
