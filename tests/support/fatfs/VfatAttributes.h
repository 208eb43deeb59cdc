#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>

// The FAT attribute byte of every entry and the permission bits Linux's vfat
// driver derives from it, for a mount with umask=`mask`. Entries are keyed by
// their path inside the mount; an entry never given attributes has none.
class VfatAttributes {
public:
    explicit VfatAttributes(mode_t mask) : mask_(mask) {}

    // ATTR_RO | ATTR_HIDDEN | ATTR_SYS | ATTR_ARCH as stored, plus ATTR_DIR for folders.
    std::uint8_t Get(const std::string& path, bool isDir) const;
    // Keeps the changeable bits of `attributes`; ATTR_DIR and ATTR_VOLUME cannot be set.
    void Set(const std::string& path, std::uint8_t attributes);
    void Add(const std::string& path, std::uint8_t attributes);
    // `path` and, for a folder, everything below it.
    void Drop(const std::string& path);
    void Move(const std::string& from, const std::string& to);

    // The permission bits vfat shows: everything the mask allows, without the
    // write bits for a read-only file (a folder's read-only mark changes nothing).
    mode_t Permissions(const std::string& path, bool isDir) const;

    enum class ChmodResult { Applied, Refused };
    // vfat accepts a chmod only when it keeps the r and x bits and gives all or
    // none of the write bits the mask allows; all clears the read-only mark of a
    // file, none sets it. Folders cannot lose their write bits.
    ChmodResult Chmod(const std::string& path, bool isDir, mode_t mode);

private:
    mode_t mask_;
    std::map<std::string, std::uint8_t> attributes_;
};
