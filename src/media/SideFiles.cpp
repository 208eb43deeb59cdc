/*
 * Matches telemetry files beside a video by its base name plus one of eight fixed extensions,
 * either from a listed name (SideFileKind) or by probing the disk (FindSideFile). Both use the
 * same table, so a new extension goes there.
 */
#include "media/SideFiles.h"

#include <array>
#include <unistd.h>

namespace {

struct SideExtension {
    SideFile kind;
    std::string_view extension;
};

// Cameras spell the extensions in one case or the other; both are taken.
constexpr std::array<SideExtension, 8> kExtensions{{
    {kSideGps, ".gps"},
    {kSideGps, ".GPS"},
    {kSide3gf, ".3gf"},
    {kSide3gf, ".3GF"},
    {kSideNmea, ".nmea"},
    {kSideNmea, ".NMEA"},
    {kSideGpx, ".gpx"},
    {kSideGpx, ".GPX"},
}};

std::string_view BaseName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

} // namespace

std::uint8_t SideFileKind(std::string_view videoName, std::string_view otherName)
{
    const std::string_view base = BaseName(videoName);
    // Example: video "REC0001.MP4" and "REC0001.gps" leave ".gps", kind kSideGps;
    // "REC0001.MP4.gps" leaves ".MP4.gps" and gives 0.
    if (otherName.size() <= base.size() || !otherName.starts_with(base))
        return 0;
    const std::string_view extension = otherName.substr(base.size());
    for (const SideExtension& e : kExtensions) {
        if (extension == e.extension)
            return e.kind;
    }
    return 0;
}

std::string FindSideFile(const std::string& videoPath, SideFile kind)
{
    const std::size_t slash = videoPath.rfind('/');
    const std::size_t dot = videoPath.rfind('.');
    // A dot before the last slash belongs to a folder name, so a path like "/cam.d/REC" is used
    // whole.
    const std::string base =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? videoPath : videoPath.substr(0, dot);
    for (const SideExtension& e : kExtensions) {
        if (e.kind != kind)
            continue;
        std::string path = base;
        path += e.extension;
        if (access(path.c_str(), R_OK) == 0)
            return path;
    }
    return {};
}
