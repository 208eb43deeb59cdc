#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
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

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace checks
