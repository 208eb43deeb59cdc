#include "fs/WalkFolder.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kMaxDepth = 40;

struct Entry {
    std::string name;
    bool isFolder = false;
    dev_t device = 0;  // of a folder
};

// A FAT card keeps the camera's hidden and system marks as attributes.
bool HasFatHiddenAttribute(int dirFd, const std::string& name)
{
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    std::uint32_t attributes = 0;
    const bool hidden = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0 &&
                        (attributes & (ATTR_HIDDEN | ATTR_SYS)) != 0;
    ::close(fd);
    return hidden;
}

// vfat answers the attribute ioctl, and so may exfat; asking the folder
// itself costs one call per folder instead of one per entry elsewhere.
bool AnswersFatAttributes(int dirFd)
{
    std::uint32_t attributes = 0;
    return ::ioctl(dirFd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
}

// The entry's own status, or its target's for a link to a file. A link to a
// folder is never followed (it could loop); this is decided on the link
// itself, since some file systems report no entry type in the listing.
bool EntryStatus(int dirFd, const char* name, struct stat& st)
{
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISLNK(st.st_mode))
        return true;
    return ::fstatat(dirFd, name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

struct CloseFolder {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// One folder of the walk: open while its entries are visited, so that they
// are reached by name in it instead of by their whole path.
struct Level {
    std::unique_ptr<DIR, CloseFolder> folder;
    std::vector<Entry> entries;
    std::size_t next = 0;
    std::string relativePath;
};

// Lists the folder `name` of the open folder `parentFd` in name order,
// already without hidden entries. A folder that cannot be read yields
// nothing, like an exhausted search.
Level ListFolder(int parentFd, const std::string& name, int openFlags, std::string relativePath)
{
    Level level{nullptr, {}, 0, std::move(relativePath)};
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | openFlags);
    if (fd < 0)
        return level;
    level.folder.reset(::fdopendir(fd));
    if (!level.folder) {
        ::close(fd);
        return level;
    }
    DIR* dir = level.folder.get();
    const int dirFd = ::dirfd(dir);
    const bool fatAttributes = AnswersFatAttributes(dirFd);
    while (const dirent* d = ::readdir(dir)) {
        const std::string entryName = d->d_name;
        if (entryName.empty() || entryName[0] == '.')
            continue;
        // A file the listing calls regular needs no status call; a folder
        // needs its device, and links and untyped entries their status.
        struct stat st {};
        if (d->d_type == DT_REG)
            st.st_mode = S_IFREG;
        else if ((d->d_type != DT_DIR && d->d_type != DT_LNK && d->d_type != DT_UNKNOWN) ||
                 !EntryStatus(dirFd, d->d_name, st))
            continue;
        const bool isFolder = S_ISDIR(st.st_mode);
        if (!isFolder && !S_ISREG(st.st_mode))
            continue;
        if (fatAttributes && HasFatHiddenAttribute(dirFd, entryName))
            continue;
        level.entries.push_back({entryName, isFolder, st.st_dev});
    }
    std::sort(level.entries.begin(), level.entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return level;
}

} // namespace

std::optional<FindData> WalkEntry::Data() const
{
    struct stat st {};
    if (!EntryStatus(folderFd, name.c_str(), st) || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)))
        return std::nullopt;
    return FindData{static_cast<std::uint64_t>(st.st_size), st.st_mtime, (st.st_mode & S_IWUSR) == 0};
}

WalkOutcome WalkFolder(std::string root, const std::function<void(const WalkEntry&)>& visitor, std::stop_token stop)
{
    struct stat rootStatus {};
    if (::stat(root.c_str(), &rootStatus) != 0)
        return WalkOutcome::FolderMissing;
    if (root.empty() || root.back() != '/')
        root += '/';
    std::vector<Level> stack;
    stack.push_back(ListFolder(AT_FDCWD, root, 0, ""));
    while (!stack.empty()) {
        if (stop.stop_requested())
            return WalkOutcome::Stopped;
        Level& level = stack.back();
        if (level.next == level.entries.size()) {
            stack.pop_back();
            continue;
        }
        const Entry& entry = level.entries[level.next++];
        const int folderFd = level.folder ? ::dirfd(level.folder.get()) : -1;
        visitor({root, level.relativePath, entry.name, entry.isFolder, folderFd});
        // A folder where another file system is mounted (/proc below "/", a
        // network share, another disk) is listed but never entered. The
        // listing saw a folder, not a link to one: O_NOFOLLOW keeps it so.
        if (entry.isFolder && entry.device == rootStatus.st_dev && stack.size() < kMaxDepth) {
            Level children = ListFolder(folderFd, entry.name, O_NOFOLLOW, level.relativePath + entry.name + '/');
            // `level` may dangle once the stack grows.
            stack.push_back(std::move(children));
        }
    }
    return WalkOutcome::Completed;
}
