#pragma once

#include "media/GSensorSample.h"
#include "media/GpsSample.h"
#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <cstdint>
#include <span>
#include <string>

// Decodes the "gps0"/"gsen" payloads of a MOV or AVI recording.
void DecodeZel(const std::string& path, const VideoFileInfo& info, Telemetry& out);

// The same from payloads already in memory, as stored: whole records only
// (a record cut short at the end is left out), times from the rates in
// `info`. Sets no problem: an empty payload is a track without records.
void DecodeZelPayloads(std::span<const std::uint8_t> gps, std::span<const std::uint8_t> gsensor,
                       const VideoFileInfo& info, Telemetry& out);

// The records that decode to `fix` and `g`, as far as the records can hold
// them (whole km/h, two-degree headings, 1/90 g): what a clip of any camera
// carries so that it opens with its track. The date goes to the local clock.
GpsSample EncodeZelFix(const GpsFix& fix);
GSensorSample EncodeZelAcceleration(const Acceleration& g);
