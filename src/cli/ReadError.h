#pragma once

#include <string>

// Why `path` gave no recording, as a message says it: the system's reason
// when the file cannot be opened (permission denied, not a regular file),
// else kNotARecording.
std::string ReadError(const std::string& path);

inline constexpr const char* kNotARecording = "not a camera recording";
