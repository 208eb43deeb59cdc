#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A file to list in the manifest: where its bytes are now, and the name the
// manifest gives it (an output's final name beside the manifest, a source's
// full path).
struct ManifestEntry {
    std::filesystem::path read;
    std::string listed;
};

// Writes the SHA-256 of every entry in the form `sha256sum -c` checks, after
// comment lines (`comments`, each without its "# "). False with `error` set
// when a file cannot be read or the manifest cannot be written.
bool WriteManifest(const std::filesystem::path& manifest, const std::vector<std::string>& comments,
                   const std::vector<ManifestEntry>& entries, std::string& error);
