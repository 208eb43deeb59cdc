#pragma once

#include "media/Telemetry.h"

#include <cstdint>
#include <optional>

// The index of the fix that holds at playing time `ms`: the last one at or
// before it, which holds until the next one, and the last fix until
// Telemetry::fixesEndMs (or, unstated, for as long as the fix before it held;
// a lone fix for a second). Nothing before the first fix or after the last
// one has ended. The fixes must be in time order, as ReadTelemetry gives them.
std::optional<std::size_t> FixAtTime(const Telemetry& telemetry, std::int64_t ms);

// Fixes per second over the recording's track; 1 when there are too few to tell.
double FixesPerSecond(const Telemetry& telemetry);
