#include "media/NovatekTelemetry.h"

bool SniffNovatek(RecordingReader&, const ContainerLandmarks&, FamilyFindings&) { return false; }

void DecodeNovatek(const std::string&, const VideoFileInfo&, Telemetry& out) { out.problem = TelemetryProblem::NoTelemetry; }
