#include "media/BlackVueTelemetry.h"

bool SniffBlackVue(RecordingReader&, const ContainerLandmarks&, FamilyFindings&) { return false; }

void DecodeBlackVue(const std::string&, const VideoFileInfo&, Telemetry& out) { out.problem = TelemetryProblem::NoTelemetry; }
