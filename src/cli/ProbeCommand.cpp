#include "cli/Commands.h"

#include "cli/Json.h"
#include "cli/ReadError.h"
#include "library/RecordingCompletion.h"
#include "media/ParserForName.h"
#include "media/ReadTelemetry.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// Why a recording has no route to show; empty when it has one.
std::string NoTrackReason(const Telemetry& t)
{
    if (std::any_of(t.fixes.begin(), t.fixes.end(), [](const GpsFix& f) { return f.onRoute; }))
        return "";
    switch (t.problem) {
    case TelemetryProblem::Encrypted: return "encrypted";
    case TelemetryProblem::Damaged: return "damaged at offset " + std::to_string(t.damagedAt);
    case TelemetryProblem::NoTelemetry: return "no telemetry";
    case TelemetryProblem::None: break;
    }
    // Records were read, but none holds a position that can be trusted.
    return t.fixes.empty() ? "no telemetry" : "no fix";
}

// Prints the parser's facts of a regular file, and for a recording without
// a route the reason; false, after a message, when the path is no camera
// recording. Only regular files that can be opened
// reach the parser: a folder or a pipe has nothing to probe, and a file
// that cannot be read is told apart by the system's reason.
bool ProbeFile(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "tavrel-cli: %s: is a folder\n", path.c_str());
        return false;
    }
    if (const std::string error = ReadError(path); error != kNotARecording) {
        std::fprintf(stderr, "tavrel-cli: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    VideoFileInfo info;
    auto parser = ParserForName(std::filesystem::path(path).filename().string());
    parser->SetInfoTarget(&info);
    const int result = parser->Parse(path);
    std::string reason;
    if (result == 0) {
        CompleteSingleRecording(path, info);
        if (const std::string why = NoTrackReason(ReadTelemetry(path, info)); !why.empty())
            reason = ",\"reason\":" + JsonString(why);
    }
    std::printf("{\"path\":%s,\"result\":%d,%s%s}\n", JsonString(path).c_str(), result, VideoFileInfoFields(info).c_str(),
                reason.c_str());
    if (result != 0)
        std::fprintf(stderr, "tavrel-cli: %s: %s\n", path.c_str(), kNotARecording);
    return result == 0;
}

} // namespace

int ProbeCommand(const Arguments& args)
{
    if (args.empty()) {
        std::fputs("usage: tavrel-cli probe FILE...\n", stderr);
        return kExitUsage;
    }
    for (const std::string& path : args) {
        // Only a path that is not there is a usage error; one that cannot be
        // reached is a failed input, told with its reason.
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            std::fprintf(stderr, "tavrel-cli: %s: no such file\n", path.c_str());
            return kExitUsage;
        }
    }
    int status = kExitOk;
    for (const std::string& path : args)
        if (!ProbeFile(path))
            status = kExitFailed;
    return status;
}
