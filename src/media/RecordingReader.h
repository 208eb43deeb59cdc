#pragma once

#include "media/FileStatus.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

// Read-only access to a recording for the container parsers. Reads are served
// from one small window so that the many tiny header reads of a walk cost few
// system calls, and never reach past the end of the file.
class RecordingReader {
public:
    RecordingReader() = default;
    ~RecordingReader();
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;

    bool Open(const std::string& path);
    // The same for a file a listing of the open folder `folderFd` has just
    // reported as a regular file: opened by its name there (the last part
    // of `path`; see OpenListedRegularFile).
    bool OpenListed(int folderFd, const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Length() const { return length_; }
    // The owner may not write the open file: the camera's manual lock.
    bool ReadOnly() const { return (status_.st_mode & S_IWUSR) == 0; }
    bool Status(FileStatus& status) const;

    // Copies up to `count` bytes at `offset` into `out`; returns how many were
    // available (fewer at the end of the file, 0 on an I/O error).
    std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count);
    // True when all `count` bytes at `offset` could be read.
    bool ReadExact(std::uint64_t offset, void* out, std::size_t count) { return ReadAt(offset, out, count) == count; }

    // True once a read inside the file's length delivered less than asked
    // since the last Open: its content cannot be trusted.
    bool ReadFailed() const { return readFailed_; }

    std::uint64_t SystemReads() const { return systemReads_; }
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    // Takes over `fd`, opened from `path` with `status`; false for -1.
    bool Adopt(int fd, const std::string& path, const struct stat& status);
    bool FillWindow(std::uint64_t offset);

    static constexpr std::size_t kWindowSize = 4096;

    int fd_ = -1;
    std::string path_;
    struct stat status_ {};  // of the open file, as the open found it
    std::uint64_t length_ = 0;
    // A member array, so that a reader per file costs no allocation.
    std::array<std::uint8_t, kWindowSize> window_;
    std::size_t windowLength_ = 0;
    std::uint64_t windowOffset_ = 0;
    bool readFailed_ = false;
    std::uint64_t systemReads_ = 0;
    std::uint64_t bytesRead_ = 0;
};
