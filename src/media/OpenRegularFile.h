#pragma once

#include <string>
#include <sys/stat.h>

// Opens `path` for reading when it names a regular file and fills `status`
// from the open file; -1 with errno set otherwise. Only a regular file is
// ever opened: a FIFO, socket, device or folder named like a recording is
// refused before the open, and a FIFO swapped in meanwhile without blocking
// (opening one for reading would wait for a writer for ever).
int OpenRegularFile(const std::string& path, struct stat& status);
