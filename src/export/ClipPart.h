#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One recording's share of a camera's clip, in the recording's own time.
struct ClipPart {
    std::filesystem::path file;
    std::int64_t fromMs = 0;        // 0 for every part but the first
    std::int64_t toMs = 0;          // the recording's end for every part but the last
    std::int64_t groupStartMs = 0;  // where the recording starts in its group
};

// Recordings that join into one file: same picture and sound formats.
struct ClipRun {
    std::vector<ClipPart> parts;
    const char* container = "mp4";  // "mov" when the sound is PCM, which MP4 cannot hold
};

// What a written clip covers, in group time: from the key frame it starts
// at to the end of its last frame.
struct ClipSpan {
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
};
