#pragma once

#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <string>

// Decodes the telemetry of the parsed recording at `path` with its family's
// decoder, and judges its fixes (TrustFixes).
Telemetry ReadTelemetry(const std::string& path, const VideoFileInfo& info);
