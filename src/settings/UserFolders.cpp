/*
 * Finds the per-user folders of a Linux desktop and the settings file's place, turning down any
 * path that is not absolute at every step. The config and cache homes go through BelowHome: the
 * XDG variable, else a fixed name under HOME. The documents and videos folders go through
 * UserFolder: the variable, then the matching line of user-dirs.dirs in the config home, then the
 * English name under HOME. SettingsFilePath puts an ini beside the program ahead of the config
 * home.
 */
#include "settings/UserFolders.h"

#include "settings/UserDirsLine.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// An empty value counts the same as an unset one, since an empty path is not absolute.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !std::filesystem::path(value).is_absolute())
        return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> BelowHome(const char* xdgName, const char* fallback)
{
    if (auto folder = AbsoluteFromEnvironment(xdgName))
        return folder;
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return *home / fallback;
    return std::nullopt;
}

std::optional<std::filesystem::path> FromUserDirsFile(std::string_view key)
{
    const auto config = ConfigHome();
    if (!config)
        return std::nullopt;
    // A missing or unreadable file makes the first getline fail, so the loop never runs and the
    // result is empty.
    std::ifstream file(*config / "user-dirs.dirs");
    // The desktop's tools source the file: the last assignment wins.
    std::optional<std::string> value;
    // Each line is read as an assignment to `key` alone, so other variables in the file are
    // skipped.
    for (std::string line; std::getline(file, line);)
        if (auto assigned = UserDirsAssignment(line, key))
            value = std::move(assigned);
    if (!value || !std::filesystem::path(*value).is_absolute())
        return std::nullopt;
    // A value such as "$HOME/Videos" has its variable already expanded, so it can pass the
    // absolute check; normalising turns "/home/u/x/../Videos" into "/home/u/Videos".
    return std::filesystem::path(*value).lexically_normal();
}

// The variable, else the user-dirs file's entry, else the English name in the home.
std::optional<std::filesystem::path> UserFolder(const char* key, const char* fallback)
{
    // The environment variable of the same name as the file's key wins over the file.
    if (auto folder = AbsoluteFromEnvironment(key))
        return folder;
    if (auto folder = FromUserDirsFile(key))
        return folder;
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return *home / fallback;
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> ConfigHome()
{
    return BelowHome("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> CacheHome()
{
    return BelowHome("XDG_CACHE_HOME", ".cache");
}

std::optional<std::filesystem::path> DocumentsFolder()
{
    return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::optional<std::filesystem::path> VideosFolder()
{
    return UserFolder("XDG_VIDEOS_DIR", "Videos");
}

std::optional<std::filesystem::path> SettingsFilePath(const std::filesystem::path& programFolder)
{
    std::error_code ec;
    // An empty program folder is skipped, because it would test a bare "Zel.ini" in the current
    // directory; the error_code makes a failed status check read as false instead of throwing.
    if (const auto portable = programFolder / "Zel.ini"; !programFolder.empty() && std::filesystem::is_regular_file(portable, ec))
        return portable;
    // Whether this file exists is not checked.
    if (const auto config = ConfigHome())
        return *config / "Tavrel" / "Zel.ini";
    return std::nullopt;
}
