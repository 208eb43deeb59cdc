/*
 * Reads the five event thresholds from the [EVENTS] section, each key on its own, and keeps a
 * threshold's default whenever its text is missing or unusable.
 */
#include "library/GForceThresholdSettings.h"

#include "settings/CIniFile.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// The raw values stop at 127 / 90 g, so anything above 3 g is a typing error.
constexpr double kMaxThresholdG = 3.0;

void ReadThreshold(const CIniFile& ini, std::string_view key, double& value)
{
    const std::optional<std::string> text = ini.ReadString(kSectionEvents, key);
    if (!text || text->empty())
        return;
    double parsed = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
    // The whole text must parse: 0.45g, a leading space or plus sign, nan, inf, negatives and
    // values above 3 are refused, while 0 is taken.
    if (error != std::errc{} || end != text->data() + text->size() || !std::isfinite(parsed) || parsed < 0 ||
        parsed > kMaxThresholdG)
        return;
    value = parsed;
}

} // namespace

GForceThresholds ReadGForceThresholds(const CIniFile& ini)
{
    GForceThresholds t;
    ReadThreshold(ini, kKeyBrakingG, t.brakingG);
    ReadThreshold(ini, kKeyAccelerationG, t.accelerationG);
    ReadThreshold(ini, kKeyCorneringG, t.corneringG);
    ReadThreshold(ini, kKeyBumpG, t.bumpG);
    ReadThreshold(ini, kKeyImpactG, t.impactG);
    return t;
}
