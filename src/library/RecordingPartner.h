#pragma once

#include <optional>
#include <string>
#include <vector>

struct RecordingFile;

// The second camera's recording that goes with a listed one.
struct RecordingPartner {
    std::string path;      // in normal form, without doubled separators
    std::string relative;  // its place below the scanned root, and so below a copy's target
};

// The partner of `front` as PartnerPath finds it; nothing when there is none
// or when `front` is a second camera's recording itself. A partner in a
// sibling of the scanned root lies outside it and is placed beside `front`.
std::optional<RecordingPartner> PartnerOf(const RecordingFile& front);

// The side files (telemetry beside a video, SideFiles.h) that go wherever
// `file` and its carried `partner` go, placed below the scanned root beside
// their videos: a copy, a deletion or an unlock never leaves one behind.
// The listed file's are those its scan found, the partner's are looked up.
std::vector<RecordingPartner> CarriedSideFiles(const RecordingFile& file, const std::optional<RecordingPartner>& partner);
