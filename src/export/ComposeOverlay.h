#pragma once

#include "media/Telemetry.h"

#include <cstdint>
#include <string>
#include <vector>

// The burned-in text of the composed video: the camera's clock, the speed,
// the heading and the three G values, as one block of lines.
struct OverlayInput {
    std::vector<GpsFix> fixes;                 // timeMs from the start of the range
    std::vector<Acceleration> accelerations;   // timeMs from the start of the range
    std::int64_t startLocalMs = 0;             // the camera's clock at the start; 0 when unknown
    std::int64_t durationMs = 0;               // of the range
    bool speedInMph = false;
};

// The text from `timeMs` on, until the next change.
struct OverlayChange {
    std::int64_t timeMs = 0;
    std::string text;
};

// Every change of the text within the range, in time order, the first at 0:
// one at each GPS fix and one at each tick of the clock's seconds, each
// showing the last fix and the last G sample at or before it. Changes that
// would show the same text are left out.
std::vector<OverlayChange> OverlayChanges(const OverlayInput& input);

// The text as the value of a filter option: quoted, so that ':' '=' '\' and
// blanks at either end stay part of it.
std::string QuotedOptionValue(const std::string& text);
