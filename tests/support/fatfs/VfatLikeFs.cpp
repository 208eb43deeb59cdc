// A pass-through FUSE file system that behaves like Linux's vfat driver mounted
// with the caller's uid/gid and umask=MASK, for tests of code that has to cope
// with FAT cards: no entry types in folder listings, permission bits derived
// from the read-only attribute, chmod limited to what FAT can store, the FAT
// attribute ioctls, no hard links, and optionally a read error from a given
// byte offset on.
//
//   tavrel_vfatlike_fs BACKING MOUNTPOINT [--mask=OCT] [--no-ioctl]
//                      [--fail-reads-from=N] [fuse options]
//
// It runs single-threaded (-s), so the attribute table needs no lock.

#define FUSE_USE_VERSION 29
#include <fuse.h>

#include "VfatAttributes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    std::string backing;
    mode_t mask = 022;
    bool attributeIoctl = true;
    std::int64_t failReadsFrom = -1;
    bool quietChmod = false;
};

class VfatLikeFs {
public:
    explicit VfatLikeFs(const Options& options) : options_(options), attributes_(options.mask) {}

    static VfatLikeFs& Current() { return *static_cast<VfatLikeFs*>(fuse_get_context()->private_data); }

    std::string Backing(const char* path) const { return options_.backing + path; }

    // Mode and owner as vfat shows them; size and times stay the backing file's.
    void Present(const char* path, struct stat* st) const
    {
        st->st_uid = getuid();
        st->st_gid = getgid();
        if (S_ISLNK(st->st_mode))
            return;
        const bool isDir = S_ISDIR(st->st_mode);
        const mode_t permissions = path ? attributes_.Permissions(path, isDir) : 0777 & ~options_.mask;
        st->st_mode = (isDir ? S_IFDIR : S_IFREG) | permissions;
    }

    int Chmod(const char* path, mode_t mode)
    {
        // Set-id and sticky bits have no place on FAT.
        if (mode & (S_ISUID | S_ISGID | S_ISVTX))
            return -EPERM;
        struct stat st {};
        if (::lstat(Backing(path).c_str(), &st) != 0)
            return -errno;
        if (attributes_.Chmod(path, S_ISDIR(st.st_mode), mode) == VfatAttributes::ChmodResult::Applied)
            return 0;
        // The kernel driver leaves the mode unchanged and still reports success.
        return options_.quietChmod ? 0 : -EPERM;
    }

    int Ioctl(const char* path, unsigned int cmd, void* data)
    {
        if (!options_.attributeIoctl || (cmd != FAT_IOCTL_GET_ATTRIBUTES && cmd != FAT_IOCTL_SET_ATTRIBUTES))
            return -ENOTTY;
        if (!path)
            return -ENOENT;
        struct stat st {};
        if (::lstat(Backing(path).c_str(), &st) != 0)
            return -errno;
        const bool isDir = S_ISDIR(st.st_mode);
        std::uint32_t value = 0;
        if (cmd == FAT_IOCTL_GET_ATTRIBUTES) {
            value = attributes_.Get(path, isDir);
            // An entry whose mode shows no write bit reads as read-only, whatever its mark.
            if (!(attributes_.Permissions(path, isDir) & 0222))
                value |= ATTR_RO;
            std::memcpy(data, &value, sizeof value);
            return 0;
        }
        std::memcpy(&value, data, sizeof value);
        const auto wanted = static_cast<std::uint8_t>(value & 0xff);
        // The root folder has no directory entry, hence no attributes.
        if (std::string_view(path) == "/" && (wanted & ~(ATTR_DIR | ATTR_VOLUME)) != 0)
            return -EINVAL;
        attributes_.Set(path, wanted);
        return 0;
    }

    int Read(char* buffer, size_t size, off_t offset, int fd) const
    {
        size_t wanted = size;
        if (options_.failReadsFrom >= 0) {
            if (offset >= options_.failReadsFrom)
                return -EIO;
            wanted = std::min<size_t>(size, static_cast<size_t>(options_.failReadsFrom - offset));
        }
        const ssize_t n = ::pread(fd, buffer, wanted, offset);
        return n < 0 ? -errno : static_cast<int>(n);
    }

    bool FailsReads() const { return options_.failReadsFrom >= 0; }
    VfatAttributes& Attributes() { return attributes_; }

private:
    Options options_;
    VfatAttributes attributes_;
};

VfatLikeFs& Fs() { return VfatLikeFs::Current(); }
std::string Backing(const char* path) { return Fs().Backing(path); }
int Result(int rc) { return rc < 0 ? -errno : 0; }
int Fd(const fuse_file_info* fi) { return static_cast<int>(fi->fh); }

int DoGetattr(const char* path, struct stat* st)
{
    if (::lstat(Backing(path).c_str(), st) != 0)
        return -errno;
    Fs().Present(path, st);
    return 0;
}

int DoFgetattr(const char* path, struct stat* st, fuse_file_info* fi)
{
    if (::fstat(Fd(fi), st) != 0)
        return -errno;
    Fs().Present(path, st);
    return 0;
}

int DoReaddir(const char* path, void* buffer, fuse_fill_dir_t filler, off_t, fuse_file_info*)
{
    DIR* dir = ::opendir(Backing(path).c_str());
    if (!dir)
        return -errno;
    // Names only: FAT folder entries carry no type a reader could use.
    while (const dirent* entry = ::readdir(dir)) {
        if (filler(buffer, entry->d_name, nullptr, 0) != 0)
            break;
    }
    ::closedir(dir);
    return 0;
}

int DoChmod(const char* path, mode_t mode) { return Fs().Chmod(path, mode); }

int DoChown(const char*, uid_t uid, gid_t gid)
{
    const bool sameOwner = uid == static_cast<uid_t>(-1) || uid == getuid();
    const bool sameGroup = gid == static_cast<gid_t>(-1) || gid == getgid();
    return sameOwner && sameGroup ? 0 : -EPERM;
}

int DoIoctl(const char* path, int cmd, void*, fuse_file_info*, unsigned int, void* data)
{
    return Fs().Ioctl(path, static_cast<unsigned int>(cmd), data);
}

int DoOpen(const char* path, fuse_file_info* fi)
{
    const int fd = ::open(Backing(path).c_str(), fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<std::uint64_t>(fd);
    // Without the page cache every read reaches Read() with the caller's own
    // range, so the bytes before the failing offset stay readable.
    fi->direct_io = Fs().FailsReads();
    return 0;
}

int DoCreate(const char* path, mode_t, fuse_file_info* fi)
{
    // vfat ignores the mode a file is created with; the backing file stays writable for us.
    const int fd = ::open(Backing(path).c_str(), fi->flags | O_CREAT, 0644);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<std::uint64_t>(fd);
    fi->direct_io = Fs().FailsReads();
    Fs().Attributes().Set(path, ATTR_ARCH);
    return 0;
}

int DoRead(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    return Fs().Read(buffer, size, offset, Fd(fi));
}

int DoWrite(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    const ssize_t n = ::pwrite(Fd(fi), buffer, size, offset);
    if (n < 0)
        return -errno;
    if (path)
        Fs().Attributes().Add(path, ATTR_ARCH);
    return static_cast<int>(n);
}

int DoTruncate(const char* path, off_t size) { return Result(::truncate(Backing(path).c_str(), size)); }
int DoFtruncate(const char*, off_t size, fuse_file_info* fi) { return Result(::ftruncate(Fd(fi), size)); }

int DoFsync(const char*, int dataOnly, fuse_file_info* fi)
{
    return Result(dataOnly ? ::fdatasync(Fd(fi)) : ::fsync(Fd(fi)));
}

int DoFlush(const char*, fuse_file_info*) { return 0; }
int DoRelease(const char*, fuse_file_info* fi) { return Result(::close(Fd(fi))); }

int DoUnlink(const char* path)
{
    if (::unlink(Backing(path).c_str()) != 0)
        return -errno;
    Fs().Attributes().Drop(path);
    return 0;
}

int DoMkdir(const char* path, mode_t) { return Result(::mkdir(Backing(path).c_str(), 0755)); }

int DoRmdir(const char* path)
{
    if (::rmdir(Backing(path).c_str()) != 0)
        return -errno;
    Fs().Attributes().Drop(path);
    return 0;
}

int DoRename(const char* from, const char* to)
{
    if (::rename(Backing(from).c_str(), Backing(to).c_str()) != 0)
        return -errno;
    Fs().Attributes().Move(from, to);
    return 0;
}

int DoLink(const char*, const char*) { return -EPERM; }
int DoSymlink(const char* target, const char* path) { return Result(::symlink(target, Backing(path).c_str())); }

int DoReadlink(const char* path, char* buffer, size_t size)
{
    const ssize_t n = ::readlink(Backing(path).c_str(), buffer, size - 1);
    if (n < 0)
        return -errno;
    buffer[n] = '\0';
    return 0;
}

int DoUtimens(const char* path, const timespec times[2])
{
    return Result(::utimensat(AT_FDCWD, Backing(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int DoStatfs(const char* path, struct statvfs* st) { return Result(::statvfs(Backing(path).c_str(), st)); }

void* DoInit(fuse_conn_info* connection)
{
    // Lets FAT_IOCTL_* reach us on folders too, where the kernel offers it.
    connection->want |= connection->capable & FUSE_CAP_IOCTL_DIR;
    return fuse_get_context()->private_data;
}

fuse_operations Operations()
{
    fuse_operations ops {};
    ops.getattr = DoGetattr;
    ops.fgetattr = DoFgetattr;
    ops.readdir = DoReaddir;
    ops.chmod = DoChmod;
    ops.chown = DoChown;
    ops.ioctl = DoIoctl;
    ops.open = DoOpen;
    ops.create = DoCreate;
    ops.read = DoRead;
    ops.write = DoWrite;
    ops.truncate = DoTruncate;
    ops.ftruncate = DoFtruncate;
    ops.fsync = DoFsync;
    ops.flush = DoFlush;
    ops.release = DoRelease;
    ops.unlink = DoUnlink;
    ops.mkdir = DoMkdir;
    ops.rmdir = DoRmdir;
    ops.rename = DoRename;
    ops.link = DoLink;
    ops.symlink = DoSymlink;
    ops.readlink = DoReadlink;
    ops.utimens = DoUtimens;
    ops.statfs = DoStatfs;
    ops.init = DoInit;
    ops.flag_nullpath_ok = 1;
    ops.flag_utime_omit_ok = 1;
    return ops;
}

bool ParseNumber(std::string_view text, int base, long long& value)
{
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(copy.c_str(), &end, base);
    return !copy.empty() && errno == 0 && *end == '\0' && value >= 0;
}

// Takes this program's own arguments out of argv; what remains goes to FUSE.
bool ParseArguments(int argc, char** argv, Options& options, std::vector<char*>& fuseArgs)
{
    fuseArgs.push_back(argv[0]);
    std::vector<std::string_view> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long long number = 0;
        if (arg.starts_with("--mask=")) {
            if (!ParseNumber(arg.substr(7), 8, number) || number > 0777)
                return false;
            options.mask = static_cast<mode_t>(number);
        } else if (arg == "--no-ioctl") {
            options.attributeIoctl = false;
        } else if (arg == "--quiet-chmod") {
            options.quietChmod = true;
        } else if (arg.starts_with("--fail-reads-from=")) {
            if (!ParseNumber(arg.substr(18), 10, number))
                return false;
            options.failReadsFrom = number;
        } else if (positional.size() < 2 && !arg.starts_with("-")) {
            positional.push_back(arg);
            if (positional.size() == 2)
                fuseArgs.push_back(argv[i]);
        } else {
            fuseArgs.push_back(argv[i]);
        }
    }
    if (positional.size() != 2)
        return false;
    char resolved[PATH_MAX];
    if (!::realpath(std::string(positional[0]).c_str(), resolved))
        return false;
    options.backing = std::string(resolved) == "/" ? "" : resolved;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::vector<char*> fuseArgs;
    if (!ParseArguments(argc, argv, options, fuseArgs)) {
        std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT [--mask=OCT] [--no-ioctl] [--quiet-chmod] "
                             "[--fail-reads-from=N] [fuse options]\n", argv[0]);
        return 2;
    }
    VfatLikeFs fs(options);
    const fuse_operations ops = Operations();
    fuseArgs.push_back(nullptr);
    return fuse_main(static_cast<int>(fuseArgs.size() - 1), fuseArgs.data(), &ops, &fs);
}
