#include "library/RecordingPartner.h"

#include "library/PartnerPath.h"
#include "media/RecordingFile.h"

#include <filesystem>

namespace fs = std::filesystem;

std::optional<RecordingPartner> PartnerOf(const RecordingFile& front)
{
    const std::string found = PartnerPath(front.FullPath());
    if (found.empty())
        return std::nullopt;
    const fs::path partner = fs::path(found).lexically_normal();
    if (partner == fs::path(front.FullPath()).lexically_normal())
        return std::nullopt;
    fs::path relative = partner.lexically_relative(fs::path(front.root).lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        relative = fs::path(front.subfolder) / partner.filename();
    return RecordingPartner{partner.string(), relative.string()};
}
