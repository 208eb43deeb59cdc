#pragma once

#include <string>
#include <sys/stat.h>

// Opens `path` for reading when it names a regular file and fills `status`
// from the open file; -1 with errno set otherwise. Only a regular file is
// ever opened: a FIFO, socket, device or folder named like a recording is
// refused before the open, and a FIFO swapped in meanwhile without blocking
// (opening one for reading would wait for a writer for ever).
int OpenRegularFile(const std::string& path, struct stat& status);

// The same for the entry `name` that a listing of the open folder
// `folderFd` has just reported as a regular file: the listing was the check
// before the open, so only what was opened is checked, and the name is
// looked up in its folder only. A scan saves a status call and a walk of
// the whole path per file this way.
int OpenListedRegularFile(int folderFd, const std::string& name, struct stat& status);
