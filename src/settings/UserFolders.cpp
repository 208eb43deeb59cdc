#include "settings/UserFolders.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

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

// One value of the user-dirs file: a double-quoted path that is either
// absolute or starts with $HOME, the only forms the file may hold.
std::optional<std::filesystem::path> UserDirsValue(std::string_view quoted)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return std::nullopt;
    std::string_view value = quoted.substr(1, quoted.size() - 2);
    std::string path;
    constexpr std::string_view kHome = "$HOME";
    if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        const auto home = AbsoluteFromEnvironment("HOME");
        if (!home)
            return std::nullopt;
        path = home->string();
        value.remove_prefix(kHome.size());
    } else if (!value.starts_with('/')) {
        return std::nullopt;
    }
    // The file escapes a double quote, a backslash and a dollar sign with a backslash.
    for (std::size_t i = 0; i < value.size(); ++i)
        path += value[i] == '\\' && i + 1 < value.size() ? value[++i] : value[i];
    return std::filesystem::path(path).lexically_normal();
}

std::optional<std::filesystem::path> FromUserDirsFile(std::string_view key)
{
    const auto config = ConfigHome();
    if (!config)
        return std::nullopt;
    std::ifstream file(*config / "user-dirs.dirs");
    std::optional<std::filesystem::path> found;
    for (std::string line; std::getline(file, line);) {
        std::string_view rest = line;
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (!rest.starts_with(key) || rest.size() == key.size() || rest[key.size()] != '=')
            continue;
        rest.remove_prefix(key.size() + 1);
        rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
        // Like a shell sourcing the file, the last assignment wins.
        if (auto value = UserDirsValue(rest))
            found = std::move(value);
    }
    return found;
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
    if (auto folder = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR"))
        return folder;
    if (auto folder = FromUserDirsFile("XDG_DOCUMENTS_DIR"))
        return folder;
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return *home / "Documents";
    return std::nullopt;
}

std::optional<std::filesystem::path> SettingsFilePath(const std::filesystem::path& programFolder)
{
    std::error_code ec;
    if (const auto portable = programFolder / "Zel.ini"; !programFolder.empty() && std::filesystem::is_regular_file(portable, ec))
        return portable;
    if (const auto config = ConfigHome())
        return *config / "Tavrel" / "Zel.ini";
    return std::nullopt;
}
