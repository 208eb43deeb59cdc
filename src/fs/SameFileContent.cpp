/*
 * Compares two files byte for byte. Both are opened as regular files, and their sizes are compared
 * first. Then matching blocks of 1 MiB are read from each until a block differs or both files end.
 */
#include "fs/SameFileContent.h"

#include "fs/OpenRegularFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Fills `buffer` from `fd` as far as the file goes; the count read, or -1.
ssize_t ReadFull(int fd, std::vector<char>& buffer)
{
    std::size_t filled = 0;
    // Loops because a read may return fewer bytes than asked for. A zero count means the file
    // ended.
    while (filled < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(filled);
}

bool SameBytes(int fdA, int fdB)
{
    std::vector<char> a(1 << 20);
    std::vector<char> b(a.size());
    for (;;) {
        const ssize_t n = ReadFull(fdA, a);
        // Unequal counts mean one file ended first, so the files differ even though their sizes
        // matched when opened.
        if (n < 0 || ReadFull(fdB, b) != n)
            return false;
        if (n == 0)
            return true;
        if (std::memcmp(a.data(), b.data(), static_cast<std::size_t>(n)) != 0)
            return false;
    }
}

} // namespace

bool SameFileContent(const std::string& a, const std::string& b)
{
    struct stat statusA {};
    struct stat statusB {};
    const int fdA = OpenRegularFile(a, statusA);
    if (fdA < 0)
        return false;
    const int fdB = OpenRegularFile(b, statusB);
    // Different sizes settle the question without reading, and a b that cannot be opened gives
    // false.
    const bool same = fdB >= 0 && statusA.st_size == statusB.st_size && SameBytes(fdA, fdB);
    if (fdB >= 0)
        ::close(fdB);
    ::close(fdA);
    return same;
}
