#include "FuzzFile.h"

#include "media/CZel3gpParser.h"
#include "media/NovatekBlock.h"
#include "media/ReadTelemetry.h"

#include <algorithm>
#include <cmath>

namespace {

// Every number that leaves the decoder is finite: a NaN would slip past the
// range checks that drop impossible positions.
bool Finite(const Telemetry& t)
{
    for (const GpsFix& f : t.fixes)
        if (!std::isfinite(f.latitude) || !std::isfinite(f.longitude) || !std::isfinite(f.altitude) ||
            !std::isfinite(f.speedKmh) || !std::isfinite(f.headingDegrees))
            return false;
    for (const Acceleration& a : t.accelerations)
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
            return false;
    return std::isfinite(t.accelerationsPerSecond);
}

// A block holds at most one record per 32 bytes of its first 4 KiB.
constexpr std::size_t kMostRecordsPerBlock = kNovatekBlockHead / 32;

} // namespace

// The input is a recording: parsed as the library parses it, then its
// Novatek track decoded as the player reads it. The input's first block
// (or its start) also goes straight to the block decoder, where the
// layouts are told apart, wherever it lies.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr char kMagic[] = "freeGPS ";
    const std::uint8_t* magic = std::search(data, data + size, kMagic, kMagic + 8);
    const std::size_t blockStart = magic - data >= 4 ? static_cast<std::size_t>(magic - data) - 4 : 0;
    const std::span<const std::uint8_t> bytes(data + blockStart, std::min(size - blockStart, kNovatekBlockHead));
    for (const NovatekBlockSource source : {NovatekBlockSource::Listed, NovatekBlockSource::Found}) {
        const NovatekBlockContent block = DecodeNovatekBlock(bytes, size, source);
        if (block.fixes.size() > kMostRecordsPerBlock || block.accelerations.size() > kMostRecordsPerBlock)
            std::abort();
    }

    const std::string& path = WriteFuzzInput(data, size, "2021_0612_143000_001.MP4");
    VideoFileInfo info;
    CZel3gpParser parser;
    parser.SetInfoTarget(&info);
    if (parser.Parse(path) != 0 || info.family != TelemetryFamily::Novatek)
        return 0;
    const Telemetry t = ReadTelemetry(path, info);
    // Blocks lie at distinct offsets, each at least its 12-byte signature long.
    if (t.fixes.size() > (size / kNovatekMagicEnd + 1) * kMostRecordsPerBlock || !Finite(t))
        std::abort();
    if (t.problem != TelemetryProblem::None && !t.fixes.empty())
        std::abort();
    return 0;
}
