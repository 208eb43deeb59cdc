#include "cli/Commands.h"

#include "cli/Json.h"
#include "media/ParserForName.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Prints the parser's facts of a regular file; false, after a message, when
// the path is no camera recording. Only regular files reach the parser: a
// folder or a pipe has nothing to probe.
bool ProbeFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "tavrel-cli: %s: %s\n", path.c_str(),
                     std::filesystem::is_directory(path, ec) ? "is a folder" : "not a regular file");
        return false;
    }
    VideoFileInfo info;
    auto parser = ParserForName(std::filesystem::path(path).filename().string());
    parser->SetInfoTarget(&info);
    const int result = parser->Parse(path);
    std::printf("{\"path\":%s,\"result\":%d,%s}\n", JsonString(path).c_str(), result, VideoFileInfoFields(info).c_str());
    if (result != 0)
        std::fprintf(stderr, "tavrel-cli: %s: not a camera recording\n", path.c_str());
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
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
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
