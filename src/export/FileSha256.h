#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The SHA-256 of a file's bytes as 64 lower-case hex digits, as sha256sum
// prints it; empty when the file cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& path);
