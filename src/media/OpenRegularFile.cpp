#include "media/OpenRegularFile.h"

#include <fcntl.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, struct stat& status)
{
    // O_NONBLOCK makes the open itself return at once whatever the file is;
    // for a regular file it changes nothing about the reads that follow.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
