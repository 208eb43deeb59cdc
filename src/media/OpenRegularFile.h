#pragma once

#include <string>
#include <sys/stat.h>

// Opens `path` for reading when it names a regular file and fills `status`
// from the open file; -1 otherwise. A FIFO, socket, device or folder named
// like a recording is refused without blocking: opening a FIFO for reading
// would wait for a writer for ever.
int OpenRegularFile(const std::string& path, struct stat& status);
