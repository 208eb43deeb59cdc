/*
 * Keeps a path-keyed map of FAT attribute bytes and derives from it the permission bits vfat would
 * show. Get, Set and Add read and change entries; Drop and Move keep the map in step with deletes
 * and renames of whole subtrees. Permissions and Chmod use the mount's mask and the read-only bit
 * together, and Chmod writes back that bit when a mode change is accepted.
 */
#include "VfatAttributes.h"

#include <linux/msdos_fs.h>
#include <sys/stat.h>

namespace {

// Only these four bits are ever stored; ATTR_DIR is added by Get.
constexpr std::uint8_t kChangeable = ATTR_RO | ATTR_HIDDEN | ATTR_SYS | ATTR_ARCH;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kReadExecuteBits = S_IRUSR | S_IRGRP | S_IROTH | S_IXUSR | S_IXGRP | S_IXOTH;

bool IsBelow(const std::string& path, const std::string& folder)
{
    // A '/' must follow the prefix, so "/a/bc" is not below "/a/b", and a path equal to the folder
    // is not below it either.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

} // namespace

std::uint8_t VfatAttributes::Get(const std::string& path, bool isDir) const
{
    const auto it = attributes_.find(path);
    const std::uint8_t stored = it == attributes_.end() ? 0 : it->second;
    return static_cast<std::uint8_t>(stored | (isDir ? ATTR_DIR : 0));
}

void VfatAttributes::Set(const std::string& path, std::uint8_t attributes)
{
    attributes_[path] = attributes & kChangeable;
}

void VfatAttributes::Add(const std::string& path, std::uint8_t attributes)
{
    // operator[] starts an absent entry at 0 before the OR.
    attributes_[path] |= attributes & kChangeable;
}

void VfatAttributes::Drop(const std::string& path)
{
    for (auto it = attributes_.begin(); it != attributes_.end();)
        it = it->first == path || IsBelow(it->first, path) ? attributes_.erase(it) : std::next(it);
}

void VfatAttributes::Move(const std::string& from, const std::string& to)
{
    // A rename replaces the target, and its attributes go with it.
    Drop(to);
    // Renamed keys are collected apart so the loop never visits an entry it has just rewritten.
    std::map<std::string, std::uint8_t> moved;
    for (auto it = attributes_.begin(); it != attributes_.end();) {
        if (it->first == from || IsBelow(it->first, from)) {
            // The suffix after `from` is kept: "/a/x" moved from "/a" to "/b" becomes "/b/x".
            moved[to + it->first.substr(from.size())] = it->second;
            it = attributes_.erase(it);
        } else {
            ++it;
        }
    }
    attributes_.merge(moved);
}

mode_t VfatAttributes::Permissions(const std::string& path, bool isDir) const
{
    // With mask 022 this is 0755; a read-only file shows 0555.
    const mode_t allowed = 0777 & ~mask_;
    if (isDir || !(Get(path, false) & ATTR_RO))
        return allowed;
    return allowed & ~kWriteBits;
}

VfatAttributes::ChmodResult VfatAttributes::Chmod(const std::string& path, bool isDir, mode_t mode)
{
    const mode_t permissions = mode & 0777 & ~mask_;
    const mode_t maskedWriteBits = kWriteBits & ~mask_;
    // The r and x bits must equal what vfat already shows, otherwise the change is refused.
    if ((permissions & kReadExecuteBits) != (Permissions(path, isDir) & kReadExecuteBits))
        return ChmodResult::Refused;
    const mode_t writeBits = permissions & kWriteBits;
    // Without write bits left by the mask the mode cannot show the mark, and a
    // folder never carries it in its mode: there the write bits must stay as they are.
    const bool modeHoldsReadOnly = !isDir && maskedWriteBits != 0;
    if (!modeHoldsReadOnly)
        return writeBits == maskedWriteBits ? ChmodResult::Applied : ChmodResult::Refused;
    // A partial set is refused: with mask 002, mode 0755 keeps only 0200 of the allowed 0220.
    if (writeBits != 0 && writeBits != maskedWriteBits)
        return ChmodResult::Refused;
    std::uint8_t& stored = attributes_[path];
    // No write bits sets the read-only mark; all allowed write bits clear it.
    stored = static_cast<std::uint8_t>(writeBits == 0 ? stored | ATTR_RO : stored & ~ATTR_RO);
    return ChmodResult::Applied;
}
