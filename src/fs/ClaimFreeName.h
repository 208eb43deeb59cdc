#pragma once

#include <optional>
#include <string>

// Claims the first free name of the form "NAME-1.EXT", "NAME-2.EXT", ... beside
// `taken` with an exclusive create, so nothing that exists is ever replaced
// (FAT has no other way to refuse an existing name). Gives the claimed path,
// an empty file the caller fills or removes; nothing when no name could be
// claimed.
std::optional<std::string> ClaimFreeName(const std::string& taken);
