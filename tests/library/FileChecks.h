#pragma once

#include "support/TextFile.h"

#include <filesystem>
#include <string>

// What the file operation tests look at on disk.
namespace checks {

inline bool IsReadOnly(const std::string& path)
{
    namespace fs = std::filesystem;
    return (fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none;
}

// The camera's manual lock. All write bits go: a FAT mount accepts either
// all of them or none.
inline void MakeReadOnly(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

} // namespace checks
