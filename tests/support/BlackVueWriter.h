#pragma once

#include "support/ByteWriter.h"
#include "support/MovWriter.h"
#include "support/NmeaWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// One report of the receiver, logged by the camera at `loggedMs` (ms since
// 1970 UTC). Positions in degrees; the sentences carry them as ddmm.mmmm.
struct NmeaFix {
    std::int64_t loggedMs = 0;
    double latitude = 0;
    double longitude = 0;
    double knots = 0;
    double course = 0;
    double altitude = 0;
    bool valid = true;  // RMC status A and GGA quality 1, else V and 0 without a position
};

// The RMC and GGA sentences of a report, dated by its logged time, without line ending.
std::string NmeaRmc(const NmeaFix& fix);
std::string NmeaGga(const NmeaFix& fix);

// The camera's GPS log: per report "[ms]" and its GGA, RMC and a GSA line,
// each ended by "\n".
std::string BlackVueGpsText(const std::vector<NmeaFix>& fixes);

// One accelerometer record: ms, then the three axes in 1/128 g.
struct ThreeGfRecord {
    std::uint32_t ms = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
};

// Big-endian 10-byte records, then the end record the camera writes.
Bytes BlackVue3gf(const std::vector<ThreeGfRecord>& records);

// The camera's top-level "free" box: its original name, then "gps " and "3gf "
// (each left out when empty).
Box BlackVueFree(const std::string& gpsText, const Bytes& accelerations);

// A recording of `durationMs` with the "free" box after "mdat", where the camera puts it.
Bytes BlackVueMov(const std::string& gpsText, const Bytes& accelerations, std::uint32_t durationMs = 60000);

} // namespace fixtures
