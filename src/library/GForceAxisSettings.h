#pragma once

#include "library/GForceEvents.h"

#include <string_view>

class CIniFile;

// Zel.ini keys that say how the camera's G-sensor sits in the car, in the
// [EVENTS] section: which stored axis carries each direction ("X", "Y" or
// "Z"; the three must differ) and whether it points the other way ("-1").
// Anything else keeps the default: X lateral, Y longitudinal, Z vertical,
// all with sign 1.
inline constexpr std::string_view kKeyLateralAxis = "LATERAL_AXIS";
inline constexpr std::string_view kKeyLongitudinalAxis = "LONGITUDINAL_AXIS";
inline constexpr std::string_view kKeyVerticalAxis = "VERTICAL_AXIS";
inline constexpr std::string_view kKeyLateralSign = "LATERAL_SIGN";
inline constexpr std::string_view kKeyLongitudinalSign = "LONGITUDINAL_SIGN";
inline constexpr std::string_view kKeyVerticalSign = "VERTICAL_SIGN";

GForceAxes ReadGForceAxes(const CIniFile& ini);
