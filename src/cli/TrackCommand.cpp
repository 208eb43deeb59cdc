#include "cli/Commands.h"

#include "cli/Json.h"
#include "cli/PathArgument.h"
#include "media/GSensorSample.h"
#include "media/GpsSample.h"
#include "library/RecordingCompletion.h"
#include "media/ParserForName.h"
#include "media/TelemetryPayload.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

std::string DateText(const GpsSample& s)
{
    if (!s.HasValidDate())
        return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", 2000 + s.year, s.month, s.day, s.hour, s.minute,
                  s.second);
    return buf;
}

// The rows are written as the records are decoded: a payload holds millions
// of them, and a decoded copy of all would take many times its size.
template <class Row>
void ForEachRow(std::span<const std::uint8_t> payload, std::size_t recordSize, Row&& row)
{
    for (std::size_t i = 0; i + recordSize <= payload.size(); i += recordSize)
        row(i / recordSize, payload.data() + i);
}

std::int64_t GpsMs(std::size_t index, unsigned perSecond) { return static_cast<std::int64_t>(index * 1000 / perSecond); }

std::int64_t GSensorMs(std::size_t index, double samplesPerSecond)
{
    return samplesPerSecond > 0 ? static_cast<std::int64_t>(static_cast<double>(index) * 1000 / samplesPerSecond) : 0;
}

void PrintGpsCsv(std::span<const std::uint8_t> payload, unsigned perSecond)
{
    std::printf("index,ms,fix,latitude,longitude,altitude,speedKmh,headingDeg,datetime\n");
    ForEachRow(payload, GpsSample::kSize, [&](std::size_t index, const std::uint8_t* record) {
        const GpsSample s = GpsSample::Decode(record);
        std::printf("%zu,%lld,%d,%.6f,%.6f,%d,%u,%d,%s\n", index, static_cast<long long>(GpsMs(index, perSecond)),
                    s.HasFix() ? 1 : 0, s.LatitudeDegrees(), s.LongitudeDegrees(), s.altitude, s.speed,
                    s.HeadingDegrees(), DateText(s).c_str());
    });
}

void PrintGSensorCsv(std::span<const std::uint8_t> payload, double samplesPerSecond)
{
    std::printf("index,ms,x,y,z\n");
    ForEachRow(payload, GSensorSample::kSize, [&](std::size_t index, const std::uint8_t* bytes) {
        const GSensorSample g = GSensorSample::Decode(bytes);
        std::printf("%zu,%lld,%.4f,%.4f,%.4f\n", index, static_cast<long long>(GSensorMs(index, samplesPerSecond)),
                    GSensorSample::ToG(g.x), GSensorSample::ToG(g.y), GSensorSample::ToG(g.z));
    });
}

void PrintGpsJson(std::span<const std::uint8_t> payload, unsigned perSecond)
{
    std::printf("{\"gps\":[");
    ForEachRow(payload, GpsSample::kSize, [&](std::size_t index, const std::uint8_t* record) {
        const GpsSample s = GpsSample::Decode(record);
        std::printf("%s{\"index\":%zu,\"ms\":%lld,\"fix\":%d,\"latitude\":%s,\"longitude\":%s,\"altitude\":%d,"
                    "\"speedKmh\":%u,\"headingDeg\":%d,\"datetime\":%s}",
                    index ? "," : "", index, static_cast<long long>(GpsMs(index, perSecond)), s.HasFix() ? 1 : 0,
                    JsonNumber(s.LatitudeDegrees()).c_str(), JsonNumber(s.LongitudeDegrees()).c_str(), s.altitude,
                    s.speed, s.HeadingDegrees(), JsonString(DateText(s)).c_str());
    });
    std::printf("],");
}

void PrintGSensorJson(std::span<const std::uint8_t> payload, double samplesPerSecond)
{
    std::printf("\"gsensor\":[");
    ForEachRow(payload, GSensorSample::kSize, [&](std::size_t index, const std::uint8_t* bytes) {
        const GSensorSample g = GSensorSample::Decode(bytes);
        std::printf("%s{\"index\":%zu,\"ms\":%lld,\"x\":%s,\"y\":%s,\"z\":%s}", index ? "," : "", index,
                    static_cast<long long>(GSensorMs(index, samplesPerSecond)), JsonNumber(GSensorSample::ToG(g.x), 4).c_str(),
                    JsonNumber(GSensorSample::ToG(g.y), 4).c_str(), JsonNumber(GSensorSample::ToG(g.z), 4).c_str());
    });
    std::printf("]}\n");
}

int CannotRead(const std::string& path)
{
    std::fprintf(stderr, "tavrel-cli: %s: cannot read the recording\n", path.c_str());
    return kExitFailed;
}

} // namespace

int TrackCommand(const Arguments& args)
{
    const std::optional<PathArgument> parsed = ParsePathArgument(args);
    if (!parsed) {
        std::fputs("usage: tavrel-cli track FILE [--json]\n", stderr);
        return kExitUsage;
    }
    const std::string& path = parsed->path;
    const bool json = parsed->json;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::fprintf(stderr, "tavrel-cli: %s: no such file\n", path.c_str());
        return kExitUsage;
    }
    VideoFileInfo info;
    auto parser = ParserForName(std::filesystem::path(path).filename().string());
    parser->SetInfoTarget(&info);
    if (parser->Parse(path) != 0) {
        std::fprintf(stderr, "tavrel-cli: %s: not a camera recording\n", path.c_str());
        return kExitFailed;
    }
    CompleteSingleRecording(path, info);

    // Both payloads are read before anything is written: a read error
    // fails the run without a partial listing.
    std::vector<std::uint8_t> gps;
    std::vector<std::uint8_t> gsensor;
    if (!ReadGpsPayload(path, info, gps) || !ReadGSensorPayload(path, info, gsensor))
        return CannotRead(path);
    const unsigned perSecond = GpsRecordsPerSecond(info);
    const double samplesPerSecond = GSensorSamplesPerSecond(info);
    if (json) {
        PrintGpsJson(gps, perSecond);
        PrintGSensorJson(gsensor, samplesPerSecond);
    } else {
        PrintGpsCsv(gps, perSecond);
        PrintGSensorCsv(gsensor, samplesPerSecond);
    }
    return kExitOk;
}
