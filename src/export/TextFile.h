#pragma once

#include "fs/TextSink.h"

#include <filesystem>
#include <string>

// Writes the document `write` makes as the file `path`, flushed to the disk.
// False with `error` set (a full disk, say) when it did not land whole.
bool WriteTextFile(const std::filesystem::path& path, const TextWriter& write, std::string& error);
