#pragma once

#include <string>
#include <sys/stat.h>

// Opens `path` for reading when it names a regular file and fills `status`
// from the open file; -1 with errno set otherwise. Only a regular file is
// ever opened: a FIFO, socket, device or folder named like a recording is
// refused before the open, and a FIFO swapped in meanwhile without blocking
// (opening one for reading would wait for a writer for ever).
int OpenRegularFile(const std::string& path, struct stat& status);

// The same for a file that a folder listing has just reported as a regular
// file: the listing was the check before the open, so only what was opened
// is checked. A scan saves one status call per file this way.
int OpenListedRegularFile(const std::string& path, struct stat& status);
