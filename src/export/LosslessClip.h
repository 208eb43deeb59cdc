#pragma once

#include "export/ClipPart.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

// Copies the picture and sound of a run's recordings, without decoding,
// into one file at `out`: from the key frame at or before the first part's
// start to the last part's end, every recording shifted so that time runs on
// across the joins. The picture is the first track. `done` gets the
// milliseconds copied so far. False with `error` set on failure; false
// with an empty error when stopped. The caller removes `out` then.
bool WriteLosslessClip(const ClipRun& run, const std::filesystem::path& out,
                       const std::function<void(std::int64_t ms)>& done, std::stop_token stop, ClipSpan& span,
                       std::string& error);
