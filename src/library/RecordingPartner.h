#pragma once

#include <optional>
#include <string>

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
