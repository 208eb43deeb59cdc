#include "media/SeventyMaiTelemetry.h"

bool SniffSeventyMai(RecordingReader&, const ContainerLandmarks&, FamilyFindings&) { return false; }

void DecodeSeventyMai(const std::string&, const VideoFileInfo&, Telemetry& out) { out.problem = TelemetryProblem::NoTelemetry; }
