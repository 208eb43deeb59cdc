#pragma once

#include <cstdint>
#include <string_view>

struct RecordingFile;

// The camera names its recordings with four name characters and four digits
// (ABCD1234.MOV, 20120506101010.MOV); its AVI files keep the 8.3 form. A
// folder scan offers only such names to the parsers.
bool PassesRecordingNameRule(std::string_view name);

// The lock marks of a recording: LOCK_G when the camera marked its name (the
// fourth character is a capital G), LOCK_M when the file is read-only.
std::uint32_t RecordingLockFlags(std::string_view name, bool readOnly);

// The lock marks of a recording whose root, subfolder and name are set.
// Another family's recording carries LOCK_G when its name says it is an
// event or it lies in one of the family's event folders, or in a camera's
// folder inside one; the present family's as above.
std::uint32_t RecordingLockFlags(const RecordingFile& file, bool readOnly);
