#pragma once

#include "export/RangeTelemetry.h"
#include "fs/TextSink.h"

#include <cstdint>

// One line per GPS record of the stretch: its time on the recordings' clock
// (and in seconds from the stretch's start), position, speed, heading and
// the G-sensor sample of that moment. Fields of a record without a fix are
// empty. `startMs` is the clock at the stretch's start, ms since 1970 (0
// when unknown: the clock column stays empty).
void WriteTrackCsv(const RangeTelemetry& telemetry, std::int64_t startMs, const TextSink& sink);
