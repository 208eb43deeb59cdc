/*
 * Implements the track command: one recording is parsed and completed as a lone recording, and its
 * GPS fixes and G-sensor samples are printed as two CSV tables or as one JSON object. The JSON
 * object is built across three printf steps: PrintGpsJson opens it, and each printer leaves a
 * trailing comma for the next, so the order gps, gsensor, dropped must be kept. Each sample
 * carries its own millisecond time, and a fix with a stated UTC time also shows it on the local
 * clock.
 */
#include "cli/Commands.h"

#include "cli/Json.h"
#include "cli/PathArgument.h"
#include "library/RecordingCompletion.h"
#include "library/TimeText.h"
#include "media/ParserForName.h"
#include "media/ReadTelemetry.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The receiver's time on the local clock, as the camera shows it; empty when
// the fix does not state it.
std::string DateText(const GpsFix& f)
{
    // A zero utcMs is taken to mean that the fix states no time.
    if (f.utcMs == 0)
        return "";
    // Floor division to whole seconds: integer division truncates toward zero, so a negative value
    // with a remainder is moved down by one; -1500 ms gives -1 - 1 = -2 s.
    const std::int64_t seconds = f.utcMs / 1000 - (f.utcMs % 1000 < 0 ? 1 : 0);
    return LocalTimeText(seconds, "%Y-%m-%d %H:%M:%S");
}

// A measure with at most `decimals` decimals and no trailing zeros, so that
// whole values stored by the camera read as it stored them.
std::string Measure(double value, int decimals)
{
    std::string text = JsonNumber(value, decimals);
    // Zeros are cut only after a decimal point, so whole text such as "100" keeps its zeros.
    if (text.find('.') == std::string::npos)
        return text;
    // For example, "12.50" becomes "12.5", and "3.00" becomes "3." and then "3".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    // A small negative value rounded to zero, such as -0.001 at two decimals, ends as "-0" and is
    // printed as "0".
    return text == "-0" ? "0" : text;
}

void PrintGpsCsv(const std::vector<GpsFix>& fixes)
{
    std::printf("index,ms,fix,latitude,longitude,altitude,speedKmh,headingDeg,datetime\n");
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const GpsFix& f = fixes[i];
        // The CSV rounds coordinates to six decimals with printf, while the JSON uses JsonNumber's
        // default; datetime stays unquoted and is empty when unknown, and onRoute appears only in
        // the JSON.
        std::printf("%zu,%lld,%d,%.6f,%.6f,%s,%s,%s,%s\n", i, static_cast<long long>(f.timeMs), f.fix ? 1 : 0,
                    f.latitude, f.longitude, Measure(f.altitude, 1).c_str(), Measure(f.speedKmh, 2).c_str(),
                    Measure(f.headingDegrees, 2).c_str(), DateText(f).c_str());
    }
}

void PrintGSensorCsv(const std::vector<Acceleration>& samples)
{
    std::printf("index,ms,x,y,z\n");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Acceleration& a = samples[i];
        std::printf("%zu,%lld,%.4f,%.4f,%.4f\n", i, static_cast<long long>(a.timeMs), a.x, a.y, a.z);
    }
}

void PrintGpsJson(const std::vector<GpsFix>& fixes)
{
    std::printf("{\"gps\":[");
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const GpsFix& f = fixes[i];
        std::printf("%s{\"index\":%zu,\"ms\":%lld,\"fix\":%d,\"onRoute\":%s,\"latitude\":%s,\"longitude\":%s,"
                    "\"altitude\":%s,\"speedKmh\":%s,\"headingDeg\":%s,\"datetime\":%s}",
                    i ? "," : "", i, static_cast<long long>(f.timeMs), f.fix ? 1 : 0, f.onRoute ? "true" : "false",
                    JsonNumber(f.latitude).c_str(), JsonNumber(f.longitude).c_str(), Measure(f.altitude, 1).c_str(),
                    Measure(f.speedKmh, 2).c_str(), Measure(f.headingDegrees, 2).c_str(),
                    JsonString(DateText(f)).c_str());
    }
    // Leaves the object open with a trailing comma; PrintGSensorJson and the dropped field close
    // it.
    std::printf("],");
}

void PrintGSensorJson(const std::vector<Acceleration>& samples)
{
    std::printf("\"gsensor\":[");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Acceleration& a = samples[i];
        std::printf("%s{\"index\":%zu,\"ms\":%lld,\"x\":%s,\"y\":%s,\"z\":%s}", i ? "," : "", i,
                    static_cast<long long>(a.timeMs), JsonNumber(a.x, 4).c_str(), JsonNumber(a.y, 4).c_str(),
                    JsonNumber(a.z, 4).c_str());
    }
    std::printf("],");
}

// Message for a damaged recording whose telemetry yielded neither fixes nor samples.
int CannotRead(const std::string& path)
{
    std::fprintf(stderr, "tavrel-cli: %s: cannot read the recording\n", path.c_str());
    return kExitFailed;
}

} // namespace

// Exit 2 for bad arguments or a missing path, 1 when the file is no recording or is damaged with
// nothing read, and 0 otherwise.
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
    // Only existence is checked here; anything else wrong with the path is left to the parser.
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
    // The info is completed before ReadTelemetry is given it.
    CompleteSingleRecording(path, info);

    // The whole track is read before anything is written: a read error
    // fails the run without a partial listing.
    const Telemetry telemetry = ReadTelemetry(path, info);
    // Damage alone does not fail the run: whatever was read is still printed. Other problems, such
    // as encryption, print empty tables with status 0.
    if (telemetry.problem == TelemetryProblem::Damaged && telemetry.fixes.empty() && telemetry.accelerations.empty())
        return CannotRead(path);
    if (json) {
        PrintGpsJson(telemetry.fixes);
        PrintGSensorJson(telemetry.accelerations);
        // The dropped count is reported only in JSON; the CSV form has no place for it.
        std::printf("\"dropped\":%zu}\n", telemetry.dropped);
    } else {
        PrintGpsCsv(telemetry.fixes);
        PrintGSensorCsv(telemetry.accelerations);
    }
    return kExitOk;
}
