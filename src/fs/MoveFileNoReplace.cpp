#include "fs/MoveFileNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// For file systems that have neither the no-replace rename nor hard links
// (FAT): the new name is first claimed with an exclusive create, which
// refuses an existing name, then the file is renamed over that empty claim.
bool MoveOverClaimedName(const std::string& from, const std::string& to)
{
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    ::unlink(to.c_str());
    return false;
}

} // namespace

bool MoveFileNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A hard link refuses an existing name just the same, and the old name
    // goes once the new one exists.
    if (::link(from.c_str(), to.c_str()) != 0)
        return (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) && MoveOverClaimedName(from, to);
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}
