#pragma once

#include "support/NmeaWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

// One receiver report as the side files beside a video store it.
struct SideFix {
    std::int64_t utcMs = 0;  // ms since 1970 UTC
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double speedMs = 0;
    std::optional<double> course;
    bool valid = true;  // RMC status A and GGA quality 1, else V and 0 without a position
};

// A receiver's sentences for one report, each ended by CR LF: GGA, then RMC
// (RMC first when `rmcFirst`), then a GSA that carries no position.
std::string NmeaReport(const SideFix& fix, bool rmcFirst = false);
std::string NmeaFileText(const std::vector<SideFix>& fixes);

// A GPX 1.0 document with one track of `fixes`; "speed" and "course"
// children only where `withSpeed` and a course are given.
std::string GpxFileText(const std::vector<SideFix>& fixes, bool withSpeed = true);

} // namespace fixtures
