/*
 * Finds a free numbered name beside an existing path by trying an exclusive create for each number
 * in turn.
 */
#include "fs/ClaimFreeName.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMaxAttempts = 9999;

} // namespace

std::optional<std::string> ClaimFreeName(const std::string& taken)
{
    const std::size_t slash = taken.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = taken.rfind('.');
    // A dot inside a folder name, or one that starts a hidden name, is not an extension:
    // /a/b.c/clip gives /a/b.c/clip-1, and /x/.log gives /x/.log-1.
    if (dot == std::string::npos || dot <= nameStart)
        dot = taken.size();
    const std::string stem = taken.substr(0, dot);
    const std::string extension = taken.substr(dot);
    for (int n = 1; n <= kMaxAttempts; ++n) {
        std::string candidate = stem + '-' + std::to_string(n) + extension;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only a taken name moves on to the next number. Any other error ends the search with
        // errno left as the open set it.
        if (errno != EEXIST)
            return std::nullopt;
    }
    // Tells the caller why it failed after every number was taken.
    errno = EEXIST;
    return std::nullopt;
}
