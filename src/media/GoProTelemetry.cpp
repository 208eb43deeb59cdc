#include "media/GoProTelemetry.h"

bool SniffGoPro(RecordingReader&, const ContainerLandmarks&, FamilyFindings&) { return false; }

void DecodeGoPro(const std::string&, const VideoFileInfo&, Telemetry& out) { out.problem = TelemetryProblem::NoTelemetry; }
