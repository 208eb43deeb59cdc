/*
 * Finds the second camera's recording that goes with a listed one, and the side files that travel
 * with both. Each gets its absolute path and its place below the scanned root, so callers can
 * mirror the layout at a copy target.
 */
#include "library/RecordingPartner.h"

#include "library/PartnerPath.h"
#include "library/RecordingCompletion.h"
#include "media/RecordingFile.h"

#include <filesystem>

namespace fs = std::filesystem;

std::optional<RecordingPartner> PartnerOf(const RecordingFile& front)
{
    const std::string found = PartnerPath(front.FullPath());
    if (found.empty())
        return std::nullopt;
    const fs::path partner = fs::path(found).lexically_normal();
    // A PartnerPath result that leads back to the file itself means front has no separate partner.
    if (partner == fs::path(front.FullPath()).lexically_normal())
        return std::nullopt;
    fs::path relative = partner.lexically_relative(fs::path(front.root).lexically_normal());
    // A partner outside the root, where relative is empty or starts with "..", is placed in
    // front's own subfolder under the partner's filename.
    if (relative.empty() || *relative.begin() == "..")
        relative = fs::path(front.subfolder) / partner.filename();
    return RecordingPartner{partner.string(), relative.string()};
}

std::vector<RecordingPartner> CarriedSideFiles(const RecordingFile& file, const std::optional<RecordingPartner>& partner)
{
    std::vector<RecordingPartner> sides;
    const auto add = [&](const std::string& video, std::uint8_t kinds, const fs::path& relativeVideo) {
        for (const std::string& side : SideFilePaths(video, kinds)) {
            const fs::path path = fs::path(side).lexically_normal();
            // Each side file takes the folder of its video's relative path and keeps its own
            // filename.
            sides.push_back({path.string(), (relativeVideo.parent_path() / path.filename()).string()});
        }
    };
    if (file.info.sideFiles != 0)
        add(file.FullPath(), file.info.sideFiles, fs::path(file.subfolder) / file.name);
    if (partner)
        add(partner->path, kAnySideFile, partner->relative);
    return sides;
}
