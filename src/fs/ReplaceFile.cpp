#include "fs/ReplaceFile.h"

#include "fs/OpenRegularFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A temporary file in the target's folder, removed unless committed.
class CTemporaryFile {
public:
    explicit CTemporaryFile(const std::string& target)
    {
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        // A short hidden name: a folder scan skips it and it never exceeds
        // the name length limit, whatever the target's name. Created with the
        // usual mode so the user's umask applies as to any new file.
        std::random_device random;
        for (int attempt = 0; attempt < 16 && fd_ == kNeverOpened; ++attempt) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "%08x", random());
            path_ = folder + ".tavrel-" + suffix;
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
    ~CTemporaryFile()
    {
        // The caller reports why the write failed, not how the clean-up went.
        const int reason = errno;
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_ && fd_ != kNeverOpened)
            ::unlink(path_.c_str());
        errno = reason;
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    bool Write(const char* data, std::size_t size) { return WriteAll(fd_, data, size); }

    // Marks the file read-only, as far as the target's file system can
    // keep that mark. FAT mounts refuse modes outside their masks (EPERM) or
    // any mode at all (ENOSYS); the copy is still wanted there.
    bool MarkReadOnly()
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return false;
        if (::fchmod(fd_, st.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return true;
        return errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP;
    }

    // Gives the file the mode of the one it replaces, so replacing never
    // widens or narrows who may read it. A new target keeps the usual mode;
    // FAT mounts refuse modes and the content is still wanted there.
    bool KeepModeOf(const std::string& target)
    {
        struct stat st {};
        if (::stat(target.c_str(), &st) != 0)
            return errno == ENOENT;
        if (::fchmod(fd_, st.st_mode & 07777) == 0)
            return true;
        return errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP;
    }

    // Flushes, closes and renames into place.
    bool Commit(const std::string& target)
    {
        bool ok = ::fsync(fd_) == 0;
        ok = ::close(fd_) == 0 && ok;
        fd_ = kClosed;
        committed_ = ok && ::rename(path_.c_str(), target.c_str()) == 0;
        return committed_;
    }

private:
    static constexpr int kNeverOpened = -1;
    static constexpr int kClosed = -2;

    std::string path_;
    int fd_ = kNeverOpened;
    bool committed_ = false;
};

// Reads the whole of `fd` into `out`, a buffer at a time.
bool CopyContent(int fd, CTemporaryFile& out)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!out.Write(buffer.data(), static_cast<std::size_t>(n)))
            return false;
    }
}

// A link, a FIFO or a device (/dev/stdout) is written through, as other
// tools do: replacing it with a regular file would cut the link or put a
// file where the device was.
bool WriteThrough(const std::string& path, const TextWriter& write)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool written = true;
    write([&](std::string_view piece) { written = written && WriteAll(fd, piece.data(), piece.size()); });
    const int reason = errno;
    if (::close(fd) != 0 && written)
        return false;
    errno = reason;
    return written;
}

} // namespace

bool WriteFileReplacing(const std::string& path, std::string_view content)
{
    return WriteFileReplacing(path, [content](const TextSink& sink) { sink(content); });
}

bool WriteFileReplacing(const std::string& path, const TextWriter& write)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return WriteThrough(path, write);
    CTemporaryFile file(path);
    if (!file.IsOpen())
        return false;
    bool written = true;
    write([&](std::string_view piece) { written = written && file.Write(piece.data(), piece.size()); });
    return written && file.KeepModeOf(path) && file.Commit(path);
}

bool CopyFileReplacing(const std::string& source, const std::string& target)
{
    struct stat st {};
    const int fd = OpenRegularFile(source, st);
    if (fd < 0)
        return false;
    // The copy gets the usual mode of a new file in the target folder: a
    // source on a FAT card shows modes that mean nothing elsewhere. Only the
    // camera's manual lock, a file nobody may write, is carried over.
    const bool readOnly = (st.st_mode & S_IWUSR) == 0;
    CTemporaryFile file(target);
    const bool copied = file.IsOpen() && CopyContent(fd, file) && (!readOnly || file.MarkReadOnly()) &&
                        file.Commit(target);
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return copied;
}
