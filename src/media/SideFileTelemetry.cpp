#include "media/SideFileTelemetry.h"

void DecodeNmeaFile(const std::string&, const VideoFileInfo&, Telemetry& out) { out.problem = TelemetryProblem::NoTelemetry; }

void DecodeGpxFile(const std::string&, const VideoFileInfo&, Telemetry& out) { out.problem = TelemetryProblem::NoTelemetry; }
