#pragma once

#include "media/Telemetry.h"

// Judges the decoded fixes of a recording, whatever its family: sets
// GpsFix::onRoute on the fixes that belong to its route and counts the
// others in `dropped`. A fix is dropped when
//   - its position is off the globe (|latitude| > 90, |longitude| > 180,
//     or not a number at all);
//   - its time does not move on from the last fix kept: the receiver's time
//     going backwards or repeating marks a row that firmware left behind in
//     its ring buffer;
//   - the car could not have driven to it from the last fix kept at
//     kMaxPlausibleKmh, unless the fix after it agrees with it: then the
//     last one kept was the odd one out, and the drive goes on from here.
// Fixes whose recording time goes backwards cannot be placed on the time
// line at all and are taken out of `fixes` (and counted), so that the
// recording time of the remaining fixes never decreases. Records without a
// fix stay, off the route, and are not counted.
void TrustFixes(Telemetry& telemetry);

// No car drives faster; a receiver's jump may well.
inline constexpr double kMaxPlausibleKmh = 300;
// Position noise a receiver shows between two fixes close in time: without
// it, 10 m of noise at 10 fixes a second would read as 360 km/h.
inline constexpr double kPositionNoiseM = 50;
