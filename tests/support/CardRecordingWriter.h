#pragma once

#include <string>

namespace fixtures {

// A minute of 1080p as the camera leaves it on its card, at its real size
// but sparse, so that a card of thousands takes little disk: ftyp, a 120 MB
// mdat left as a hole, moov with the sample tables a real one carries, then
// the camera's rate and telemetry boxes (600 GPS records, the first dated,
// and 600 G-sensor samples).
void WriteCardRecording(const std::string& path);

} // namespace fixtures
