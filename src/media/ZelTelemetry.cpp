#include "media/ZelTelemetry.h"

void DecodeZel(const std::string&, const VideoFileInfo&, Telemetry& out) { out.problem = TelemetryProblem::NoTelemetry; }
