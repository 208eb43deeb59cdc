#include "FuzzFile.h"

#include "media/CZel3gpParser.h"
#include "media/GpmfPayload.h"
#include "media/ReadTelemetry.h"

#include <cmath>
#include <cstdlib>

namespace {

// Every reading a decoder hands on is a number the displays can use.
void CheckReadings(const std::vector<GpsFix>& fixes, const std::vector<Acceleration>& accelerations)
{
    for (const GpsFix& f : fixes) {
        if (!std::isfinite(f.latitude) || !std::isfinite(f.longitude) || !std::isfinite(f.altitude) ||
            !std::isfinite(f.speedKmh) || !std::isfinite(f.headingDegrees) || f.timeMs < 0)
            std::abort();
    }
    for (const Acceleration& a : accelerations) {
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z) || a.timeMs < 0)
            std::abort();
    }
}

} // namespace

// The input is read twice: as one GPMF payload, and as a recording whose
// "gpmd" track is found by the parse and decoded as the player does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GpmfReadings readings;
    DecodeGpmfPayload(data, size, {0, 1000}, readings);
    CheckReadings(readings.fixes, readings.accelerations);
    // A reading takes at least one byte of its payload.
    if (readings.fixes.size() + readings.accelerations.size() > size)
        std::abort();

    const std::string& path = WriteFuzzInput(data, size, "GX010001.MP4");
    VideoFileInfo info;
    CZel3gpParser parser;
    parser.SetInfoTarget(&info);
    if (parser.Parse(path) != 0 || info.family != TelemetryFamily::GoPro)
        return 0;
    const Telemetry t = ReadTelemetry(path, info);
    CheckReadings(t.fixes, t.accelerations);
    if (t.problem != TelemetryProblem::None && !(t.fixes.empty() && t.accelerations.empty()))
        std::abort();
    return 0;
}
