#pragma once

#include <cstdint>

// The status of an open recording, as a parser reports it to its caller.
struct FileStatus {
    std::uint64_t size = 0;
    std::int64_t modifiedTime = 0;  // seconds since 1970
    bool readOnly = false;  // the owner may not write: the camera's manual lock
};
