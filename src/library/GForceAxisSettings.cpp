/*
 * Reads the G-sensor mounting from the [EVENTS] section: the stored axis and sign of each
 * direction of the car. The axes are checked together and kept only as a whole, while each sign
 * stands on its own.
 */
#include "library/GForceAxisSettings.h"

#include "library/GForceThresholdSettings.h"
#include "settings/CIniFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace {

std::optional<int> StoredAxis(const CIniFile& ini, std::string_view key)
{
    const std::optional<std::string> text = ini.ReadString(kSectionEvents, key);
    if (!text || text->size() != 1)
        return std::nullopt;
    const char name = static_cast<char>(std::toupper(static_cast<unsigned char>((*text)[0])));
    if (name < 'X' || name > 'Z')
        return std::nullopt;
    return name - 'X';
}

int Sign(const CIniFile& ini, std::string_view key)
{
    const std::optional<std::string> text = ini.ReadString(kSectionEvents, key);
    // Only the exact text -1 reverses the axis; -1.0 or a missing key gives 1.
    return text && *text == "-1" ? -1 : 1;
}

} // namespace

GForceAxes ReadGForceAxes(const CIniFile& ini)
{
    GForceAxes axes;
    const std::array<std::string_view, 3> axisKeys = {kKeyLateralAxis, kKeyLongitudinalAxis, kKeyVerticalAxis};
    const std::array<std::string_view, 3> signKeys = {kKeyLateralSign, kKeyLongitudinalSign, kKeyVerticalSign};
    std::array<int, 3> stored = axes.stored;
    for (std::size_t d = 0; d < 3; ++d) {
        if (const std::optional<int> axis = StoredAxis(ini, axisKeys[d]))
            stored[d] = *axis;
        axes.sign[d] = Sign(ini, signKeys[d]);
    }
    // One stored axis cannot carry two directions: a mapping that says so is
    // a typing error, and the default is the better guess.
    std::array<int, 3> sorted = stored;
    std::sort(sorted.begin(), sorted.end());
    // For example, Y, X and no vertical key give {1, 0, 2} and are kept; Y alone gives {1, 1, 2},
    // so all three stay X, Y, Z.
    if (sorted == std::array<int, 3>{0, 1, 2})
        axes.stored = stored;
    return axes;
}
