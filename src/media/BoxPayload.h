#pragma once

#include "media/VideoFileInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// A box size as the 32-bit size fields of VideoFileInfo hold it; larger ones
// saturate (the decoders read no more than a recording can fill anyway).
std::uint32_t SaturatedSize(std::uint64_t size);

// The payload of the box of `size` bytes at `offset` in the parsed recording
// at `path`, no more than `limit` bytes of it. A box cut short by a power
// loss, or one claiming more than the file, is read as far as the file goes.
// Empty when the file cannot be read.
std::vector<std::uint8_t> ReadBoxPayload(const std::string& path, const VideoFileInfo& info, std::uint64_t offset,
                                         std::uint32_t size, std::uint32_t limit);

// The whole of a side file, no more than `limit` bytes of it; empty when
// `path` is empty, names no regular file or cannot be read.
std::vector<std::uint8_t> ReadSideFile(const std::string& path, std::uint32_t limit);
