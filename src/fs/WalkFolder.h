#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

// What the file system tells of one entry without opening it.
struct FindData {
    std::uint64_t size = 0;
    std::int64_t modifiedTime = 0;  // seconds since 1970
    bool readOnly = false;          // the owner may not write
};

struct WalkEntry {
    const std::string& root;          // the walked folder, ending with '/'
    const std::string& relativePath;  // the entry's folder below root, ending with '/'; empty at the top
    const std::string& name;
    bool isFolder;
    int folderFd;  // the entry's folder, open while the entry is visited

    // Asks the file system for the entry's data (a link to a file tells its
    // target's); nothing when the entry is gone or no longer a regular file
    // or folder. The walk itself asks only where the listing does not tell
    // a file from a folder: a scan learns the rest when it opens the file,
    // and one status call per file is a good part of a scan's cost.
    std::optional<FindData> Data() const;
};

enum class WalkOutcome { Completed, FolderMissing, Stopped };

// Visits every entry below `root`, depth first: a sub-folder is entered as
// soon as it is met, before the rest of its parent. Hidden entries (a leading
// '.', or the hidden/system attribute on a FAT card) are skipped with
// everything below them, as are folders more than 40 levels deep. The walk
// stays on the file system of `root`: a folder on which another one is
// mounted is visited but not entered. A stop request ends the walk before
// the next entry.
WalkOutcome WalkFolder(std::string root, const std::function<void(const WalkEntry&)>& visitor,
                       std::stop_token stop = {});
