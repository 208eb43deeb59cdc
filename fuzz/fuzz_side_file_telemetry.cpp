#include "FuzzFile.h"

#include "media/ReadTelemetry.h"
#include "media/SideFileTelemetry.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t kMaxFixes = 500;

void Check(const Telemetry& t, std::size_t maxFixes)
{
    if (t.fixes.size() > maxFixes || (t.fixes.empty() != (t.problem == TelemetryProblem::NoTelemetry)))
        std::abort();
    for (const GpsFix& f : t.fixes) {
        if (!std::isfinite(f.latitude) || !std::isfinite(f.longitude) || !std::isfinite(f.altitude) ||
            !std::isfinite(f.speedKmh) || !std::isfinite(f.headingDegrees))
            std::abort();
    }
}

} // namespace

// The input is read as the text of an NMEA file and of a GPX file, and as
// the NMEA file beside a video, found and read as the player does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Telemetry nmea;
    DecodeNmeaText(text, kMaxFixes, nmea);
    Check(nmea, kMaxFixes);
    Telemetry gpx;
    DecodeGpxText(text, kMaxFixes, gpx);
    Check(gpx, kMaxFixes);

    const std::string& path = WriteFuzzInput(data, size, "REC0001.nmea");
    VideoFileInfo info;
    info.family = TelemetryFamily::Nmea;
    info.durationMs = 10'000;
    const Telemetry beside = ReadTelemetry(path.substr(0, path.size() - 4) + "MOV", info);
    Check(beside, SIZE_MAX);
    return 0;
}
