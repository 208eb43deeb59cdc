#include "fs/ReadOnlyAttribute.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kAllWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// On a FAT file system the mark is the read-only attribute itself.
bool ClearFatReadOnlyAttribute(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::uint32_t attributes = 0;
    bool cleared = false;
    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0) {
        attributes &= ~static_cast<std::uint32_t>(ATTR_RO);
        cleared = ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attributes) == 0;
    }
    ::close(fd);
    return cleared;
}

bool OwnerMayWrite(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

// Elsewhere the mark is a mode without the owner's write bit. A FAT mount
// without the attribute ioctl maps the mark to modes and accepts either all
// the write bits its mask allows or none, so the owner's bit alone is refused
// where the mask allows more; all of them are then masked by the mount. A
// mount with the "quiet" option reports success for a mode it ignored, so
// the result is read back.
bool GrantWrite(const std::string& path, std::uint32_t mode)
{
    for (const std::uint32_t wanted : {mode | S_IWUSR, mode | kAllWrite}) {
        if (::chmod(path.c_str(), wanted) == 0 && OwnerMayWrite(path))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::uint32_t> ClearReadOnly(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    const std::uint32_t mode = st.st_mode & 07777;
    if ((mode & S_IWUSR) != 0 || ClearFatReadOnlyAttribute(path) || GrantWrite(path, mode))
        return mode;
    return std::nullopt;
}

bool RestoreMode(const std::string& path, std::uint32_t mode) { return ::chmod(path.c_str(), mode) == 0; }
