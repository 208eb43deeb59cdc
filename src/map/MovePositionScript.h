#pragma once

#include <string>

// The page call that moves the vehicle marker: "movpos(lat, lon)" with both
// in decimal degrees, six decimals, whatever the process locale.
std::string MovePositionScript(double latitude, double longitude);
