/*
 * Turns an attempt to open the path into a message: an opened file gives kNotARecording, EINVAL
 * gives "not a regular file", and any other errno gives its strerror text.
 */
#include "cli/ReadError.h"

#include "fs/OpenRegularFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

std::string ReadError(const std::string& path)
{
    struct stat status {};
    const int fd = OpenRegularFile(path, status);
    if (fd >= 0) {
        ::close(fd);
        return kNotARecording;
    }
    if (errno == EINVAL)
        return "not a regular file";
    return std::strerror(errno);
}
