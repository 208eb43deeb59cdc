/*
 * Gives the container parsers read-only access to one recording at a time. Open or OpenListed
 * first closes any earlier file, then Adopt records the descriptor, path, status and length.
 * ReadAt serves bytes from a 4096-byte window that FillWindow refills with pread. ReadFailed stays
 * set once a refill falls short, until the next Adopt.
 */
#include "media/RecordingReader.h"

#include "fs/OpenRegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

RecordingReader::~RecordingReader() { Close(); }

bool RecordingReader::Open(const std::string& path)
{
    Close();
    struct stat st {};
    return Adopt(OpenRegularFile(path, st), path, st);
}

bool RecordingReader::OpenListed(int folderFd, const std::string& path)
{
    Close();
    struct stat st {};
    const std::string name = path.substr(path.rfind('/') + 1);
    return Adopt(OpenListedRegularFile(folderFd, name, st), path, st);
}

bool RecordingReader::Adopt(int fd, const std::string& path, const struct stat& status)
{
    if (fd < 0)
        return false;
    fd_ = fd;
    path_ = path;
    status_ = status;
    readFailed_ = false;
    // The length is fixed at open: reads never reach past it, even if the file grows later.
    length_ = static_cast<std::uint64_t>(status.st_size);
    return true;
}

void RecordingReader::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Forgetting the window here keeps the next file's reads from being served with the old file's
    // bytes.
    fd_ = -1;
    windowLength_ = 0;
    windowOffset_ = 0;
}

bool RecordingReader::Status(FileStatus& status) const
{
    if (fd_ < 0)
        return false;
    status.size = static_cast<std::uint64_t>(status_.st_size);
    status.modifiedTime = status_.st_mtime;
    status.readOnly = ReadOnly();
    return true;
}

bool RecordingReader::FillWindow(std::uint64_t offset)
{
    // Near the end it asks only for what remains: at the file's last 100 bytes it asks for 100,
    // not 4096, so any shortfall means a failed read, not the end of the file.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, length_ - offset));
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd_, window_.data() + got, want - got, static_cast<off_t>(offset + got));
        ++systemReads_;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytesRead_ += got;
    // Less than the file's length promised: an I/O error (a damaged card) or
    // a file cut short while it is read. Either way what follows is unknown.
    readFailed_ = readFailed_ || got < want;
    windowLength_ = got;
    windowOffset_ = offset;
    return got > 0;
}

std::size_t RecordingReader::ReadAt(std::uint64_t offset, void* out, std::size_t count)
{
    if (fd_ < 0 || offset >= length_)
        return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, length_ - offset));
    auto* dest = static_cast<std::uint8_t*>(out);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = offset + done;
        const bool inWindow = at >= windowOffset_ && at < windowOffset_ + windowLength_;
        if (!inWindow && !FillWindow(at))
            break;
        // Example: with the window at 0 holding 4096 bytes, reading 200 bytes at 4000 copies 96
        // here, then refills at 4096 for the other 104.
        const std::size_t from = static_cast<std::size_t>(at - windowOffset_);
        const std::size_t n = std::min(count - done, windowLength_ - from);
        std::memcpy(dest + done, window_.data() + from, n);
        done += n;
    }
    return done;
}
