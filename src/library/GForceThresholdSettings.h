#pragma once

#include "library/GForceEvents.h"

#include <string_view>

class CIniFile;

// Zel.ini keys of the G-force event thresholds, in g with a full stop
// ("BRAKING_G=0.45"). A missing key or a value that is not a number keeps
// the default; 0 switches that kind of event off.
inline constexpr std::string_view kSectionEvents = "EVENTS";
inline constexpr std::string_view kKeyBrakingG = "BRAKING_G";
inline constexpr std::string_view kKeyAccelerationG = "ACCELERATION_G";
inline constexpr std::string_view kKeyCorneringG = "CORNERING_G";
inline constexpr std::string_view kKeyBumpG = "BUMP_G";
inline constexpr std::string_view kKeyImpactG = "IMPACT_G";

GForceThresholds ReadGForceThresholds(const CIniFile& ini);
