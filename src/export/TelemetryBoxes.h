#pragma once

#include "export/RangeTelemetry.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Appends the camera's own boxes to a finished clip: its start on the
// camera's clock ("IDIT", when known) and the telemetry it covers ("gsea"
// with "gsen", "gpsa" with "gps0"), so the player shows the clip's route and
// curves. Top-level boxes after the end are skipped by other readers. The
// records are written at the rates the recordings had, over the clip's
// `lengthMs`, in this camera's own form whatever camera recorded them.
// False with `error` set when the file cannot be written.
bool AppendTelemetryBoxes(const std::filesystem::path& clip, const RangeTelemetry& telemetry, std::int64_t lengthMs,
                          std::int64_t startTime, std::string& error);
