#pragma once

#include "fs/TextSink.h"

#include <string>
#include <string_view>

// Files the library writes land whole or not at all: the content goes to a
// hidden temporary name in the target folder, is flushed to the disk, and is
// then renamed over the target. A failure on the way (a full card, a source
// that cannot be read) leaves the target as it was and no temporary behind.

// On failure errno tells why.

// Writes `content` as the file `path`, replacing an existing regular file and
// keeping its mode; anything else at `path` (a link, a FIFO, a device) is
// written through.
bool WriteFileReplacing(const std::string& path, std::string_view content);
// The same with the content `write` makes, written as it comes.
bool WriteFileReplacing(const std::string& path, const TextWriter& write);

// Copies the regular file `source` to `target`, replacing an existing file.
// A read-only source gives a read-only copy where the target's file system
// can keep that mark; one that cannot still gets the data.
bool CopyFileReplacing(const std::string& source, const std::string& target);
