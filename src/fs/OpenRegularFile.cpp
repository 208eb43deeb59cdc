#include "fs/OpenRegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, struct stat& status)
{
    // The type is checked before the open: opening a device node can already
    // act on the device (a tape rewinds, a terminal becomes ours).
    if (::stat(path.c_str(), &status) != 0)
        return -1;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return OpenListedRegularFile(AT_FDCWD, path, status);
}

int OpenListedRegularFile(int folderFd, const std::string& name, struct stat& status)
{
    // The path may have been swapped since it was checked: O_NONBLOCK keeps
    // the open from waiting on a FIFO, O_NOCTTY from taking a terminal, and
    // the status is read again from what was opened.
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}
