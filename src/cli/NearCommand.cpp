/*
 * Implements the near command. It parses a place and a radius, loads the source into a library,
 * builds a CPlaceIndex over the files and prints the hits Near returns, in the order Near gives
 * them. Each hit carries an index into library.Files(), which the printers use to name the
 * recording. Damaged recordings make the status kExitFailed, but the other recordings' hits are
 * still printed.
 */
#include "cli/Commands.h"

#include "cli/Json.h"
#include "cli/LoadSource.h"
#include "library/CPlaceIndex.h"
#include "library/CRecordingLibrary.h"
#include "library/TimeText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kDefaultRadiusM = 50;
constexpr const char* kUsage = "usage: tavrel-cli near LAT LON PATH [--radius M] [--json]\n";

struct NearRequest {
    double latitude = 0;
    double longitude = 0;
    std::string path;
    double radiusM = kDefaultRadiusM;
    bool json = false;
};

// The whole text must parse and be finite, so "12m", "inf" and "nan" are refused; from_chars
// accepts a leading minus but not a plus, so "+5" fails too.
std::optional<double> Number(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Says which argument is wrong; always empty, for the caller to return.
std::optional<NearRequest> Refuse(const std::string& problem)
{
    std::fprintf(stderr, "tavrel-cli: near: %s\n", problem.c_str());
    return std::nullopt;
}

// LAT LON PATH in this order; the options anywhere. A latitude such as
// "-33.9" is a number, not an option.
std::optional<NearRequest> ParseNearArguments(const Arguments& args)
{
    NearRequest request;
    std::vector<std::string> positional;
    // Any word that is not a known option counts as positional; this is how "-33.9" reaches the
    // latitude slot, and an unknown option such as --foo ends up there as well.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            request.json = true;
        } else if (args[i] == "--radius") {
            // --radius as the last word has no value to read.
            if (i + 1 == args.size())
                return Refuse("--radius needs a number of metres");
            const std::optional<double> radius = Number(args[++i]);
            // Zero and negative radii are refused; 0.5 is accepted.
            if (!radius || *radius <= 0)
                return Refuse("radius " + args[i] + " is not a number of metres above 0");
            request.radiusM = *radius;
        } else {
            positional.push_back(args[i]);
        }
    }
    // A missing PATH or a fourth bare word is refused here, before any number is checked.
    if (positional.size() != 3)
        return Refuse("expected LAT LON PATH, got " + std::to_string(positional.size()) + " arguments");
    const std::optional<double> latitude = Number(positional[0]);
    // The ranges are inclusive: 90 and -180 pass, 90.1 does not.
    if (!latitude || std::abs(*latitude) > 90)
        return Refuse("latitude " + positional[0] + " is not a number from -90 to 90");
    const std::optional<double> longitude = Number(positional[1]);
    if (!longitude || std::abs(*longitude) > 180)
        return Refuse("longitude " + positional[1] + " is not a number from -180 to 180");
    request.latitude = *latitude;
    request.longitude = *longitude;
    request.path = positional[2];
    return request;
}

std::string PassTime(const PlaceHit& hit)
{
    // As in the events listing, the offset is cut to whole seconds before it is added to the
    // recording's start.
    return LocalTimeText(hit.startTime + hit.ms / 1000, "%Y-%m-%d %H:%M:%S");
}

void PrintText(const std::vector<PlaceHit>& hits, const CRecordingLibrary& library)
{
    std::printf("Time\tOffset s\tDistance m\tFile\n");
    // The distance prints in metres with one decimal, the offset in seconds with three.
    for (const PlaceHit& hit : hits)
        std::printf("%s\t%.3f\t%.1f\t%s\n", PassTime(hit).c_str(), static_cast<double>(hit.ms) / 1000, hit.distanceM,
                    PrintedPath(library.Files()[static_cast<std::size_t>(hit.file)]).c_str());
}

void PrintJson(const NearRequest& request, const std::vector<PlaceHit>& hits, const CRecordingLibrary& library)
{
    // The request is echoed first, with the radius to one decimal, so the hits can be read against
    // it.
    std::printf("{\"latitude\":%s,\"longitude\":%s,\"radiusM\":%s,\"hits\":[", JsonNumber(request.latitude).c_str(),
                JsonNumber(request.longitude).c_str(), JsonNumber(request.radiusM, 1).c_str());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const PlaceHit& hit = hits[i];
        const RecordingFile& file = library.Files()[static_cast<std::size_t>(hit.file)];
        std::printf("%s{\"file\":%s,\"name\":%s,\"ms\":%lld,\"time\":%s,\"distanceM\":%s,\"latitude\":%s,"
                    "\"longitude\":%s}",
                    i ? "," : "", JsonString(PrintedPath(file)).c_str(), JsonString(file.name).c_str(),
                    static_cast<long long>(hit.ms), JsonString(PassTime(hit)).c_str(),
                    JsonNumber(hit.distanceM, 1).c_str(), JsonNumber(hit.latitude).c_str(),
                    JsonNumber(hit.longitude).c_str());
    }
    std::printf("]}\n");
}

} // namespace

int NearCommand(const Arguments& args)
{
    const std::optional<NearRequest> request = ParseNearArguments(args);
    if (!request) {
        // The usage line follows the specific message that Refuse already printed.
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    CRecordingLibrary library;
    library.Attach({});
    const int loaded = LoadSource(library, request->path);
    if (loaded == kExitUsage)
        return loaded;
    CPlaceIndex index;
    index.Build(library.Files());
    // The radius goes to Near in metres, as given on the command line.
    const std::vector<PlaceHit> hits = index.Near(request->latitude, request->longitude, request->radiusM);
    request->json ? PrintJson(*request, hits, library) : PrintText(hits, library);
    return loaded;
}
