#pragma once

#include "media/VideoFileInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads `size` bytes at `offset` of the file at `path` into `out`, but no
// more than `limit`. A payload that does not lie wholly inside the file is
// not read: `out` is left empty and the result is false, as it is when the
// file cannot be read or is not a regular file.
bool ReadPayload(const std::string& path, std::uint64_t offset, std::uint32_t size, std::uint32_t limit,
                 std::vector<std::uint8_t>& out);

// The payloads of a recording, each read only as far as a recording of its
// length can plausibly fill it, and no further than 64 MiB of decoded
// records hold: a hostile size field costs no more memory (and no more map
// points) than a real track. False when the file cannot be
// read as its parse saw it (an I/O error, or a file cut short since): the
// recording's telemetry is then unknown, as it is after a read error in its
// boxes. A payload that already reached past the end of the file when it was
// parsed holds nothing to show: `out` is left empty and the result is true.
bool ReadGpsPayload(const std::string& path, const VideoFileInfo& info, std::vector<std::uint8_t>& out);
bool ReadGSensorPayload(const std::string& path, const VideoFileInfo& info, std::vector<std::uint8_t>& out);

// The most bytes of whole records that `durationMs` of recording at
// `recordsPerSecond` can hold, with generous slack; never above 64 MiB.
// A rate of 0 (not stated) allows the fastest rate a camera writes.
std::uint32_t PlausiblePayloadSize(std::size_t recordSize, unsigned recordsPerSecond, std::uint32_t durationMs);

// G-sensor samples per second: the camera's stated rate, or else the samples
// spread evenly over the recording.
double GSensorSamplesPerSecond(const VideoFileInfo& info);
