#include "library/PartnerPath.h"

#include "library/CameraNames.h"
#include "library/Utf8Characters.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr char kSeparator = '/';
// Cards seen with doubled separators in their paths still hold their
// partners; longer runs are not taken for one separator.
constexpr std::size_t kMostSeparatorsInARun = 3;

bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Turns the last character of the folder that holds the file into 'R'.
bool MarkParentFolder(std::string& path)
{
    const std::size_t lastSeparator = path.rfind(kSeparator);
    if (lastSeparator == std::string::npos)
        return false;
    std::size_t run = 0;
    for (std::size_t i = lastSeparator + 1; i-- > 0;) {
        if (path[i] != kSeparator) {
            const CharacterSpan last = CharacterBefore(path, i + 1);
            path.replace(last.offset, last.length, "R");
            return true;
        }
        if (++run > kMostSeparatorsInARun)
            return false;
    }
    return false;
}

// Turns the character before the extension into 'R'.
bool MarkBeforeExtension(std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const CharacterSpan beforeDot = CharacterBefore(name, dot);
    name.replace(beforeDot.offset, beforeDot.length, "R");
    return true;
}

// Another family's rear recording: the same name with the rear camera's
// letter, beside it or in the rear camera's folder.
std::string OtherFamilyPartnerPath(const std::string& path)
{
    const std::size_t slash = path.rfind(kSeparator);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view folder = std::string_view(path).substr(0, nameStart);
    for (const std::string& candidate : OtherCameraPaths(folder, std::string_view(path).substr(nameStart), true)) {
        if (IsFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace

std::string PartnerName(const std::string& name)
{
    std::string partner = name;
    return MarkBeforeExtension(partner) ? partner : std::string();
}

std::string PartnerPath(const std::string& path)
{
    const std::size_t slash = path.rfind(kSeparator);
    if (ReadCameraName(std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1)))
        return OtherFamilyPartnerPath(path);
    std::string partner = path;
    if (!MarkBeforeExtension(partner))
        return {};
    if (IsFile(partner))
        return partner;
    if (MarkParentFolder(partner) && IsFile(partner))
        return partner;
    return {};
}
