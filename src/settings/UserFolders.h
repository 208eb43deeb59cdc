#pragma once

#include <filesystem>
#include <optional>

// The per-user folders of a Linux desktop, found the way the desktop's own
// tools find them, so the player and the command line agree with the file
// manager. Only absolute folders count: a relative one would put files below
// whatever directory happens to be current.

// $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::filesystem::path> ConfigHome();

// $XDG_CACHE_HOME, else ~/.cache.
std::optional<std::filesystem::path> CacheHome();

// $XDG_DOCUMENTS_DIR, else the documents entry of the user-dirs file in the
// config home (which holds localised names such as ~/Dokumente), else
// ~/Documents.
std::optional<std::filesystem::path> DocumentsFolder();

// The same for the videos folder: $XDG_VIDEOS_DIR, the user-dirs entry, ~/Videos.
std::optional<std::filesystem::path> VideosFolder();

// Zel.ini beside the program when one is there (portable use, for example
// from a stick), else Zel.ini in the program's folder of the config home.
// Empty when neither is known.
std::optional<std::filesystem::path> SettingsFilePath(const std::filesystem::path& programFolder);
