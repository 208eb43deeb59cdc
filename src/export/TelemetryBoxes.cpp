#include "export/TelemetryBoxes.h"

#include "library/TimeText.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32BE(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void AppendBox(Bytes& out, const char (&type)[5], const std::uint8_t* payload, std::size_t size)
{
    PutU32BE(out, static_cast<std::uint32_t>(8 + size));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload, payload + size);
}

void AppendRateBox(Bytes& out, const char (&type)[5], std::uint32_t word)
{
    const std::uint8_t le[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    AppendBox(out, type, le, sizeof le);
}

} // namespace

bool AppendTelemetryBoxes(const std::filesystem::path& clip, const RangeTelemetry& telemetry,
                          std::int64_t startTime, std::string& error)
{
    Bytes boxes;
    // The date comes first: the parser takes the start from the first
    // dated GPS record only when there is none.
    if (startTime != 0) {
        const std::string date = LocalTimeText(startTime, "%Y-%m-%d %H:%M:%S");
        AppendBox(boxes, "IDIT", reinterpret_cast<const std::uint8_t*>(date.data()), date.size());
    }
    if (!telemetry.gsensorSamples.empty()) {
        AppendRateBox(boxes, "gsea", telemetry.gsensorInfo);
        AppendBox(boxes, "gsen", telemetry.gsensorSamples.data(), telemetry.gsensorSamples.size());
    }
    if (!telemetry.gpsRecords.empty()) {
        AppendRateBox(boxes, "gpsa", telemetry.gpsRate);
        AppendBox(boxes, "gps0", telemetry.gpsRecords.data(), telemetry.gpsRecords.size());
    }
    std::ofstream out(clip, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(boxes.data()), static_cast<std::streamsize>(boxes.size()));
    out.close();
    if (!out) {
        error = std::string("cannot add the telemetry: ") + std::strerror(errno);
        return false;
    }
    return true;
}
