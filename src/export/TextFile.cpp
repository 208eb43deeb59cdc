/*
 * Writes a generated document to a file and stops writing after the first short fwrite. It flushes
 * and syncs before closing, so a true result means the bytes reached the disk.
 */
#include "export/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool WriteTextFile(const std::filesystem::path& path, const TextWriter& write, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr;
    if (ok) {
        write([&](std::string_view piece) {
            ok = ok && std::fwrite(piece.data(), 1, piece.size(), file) == piece.size();
        });
        ok = std::fflush(file) == 0 && ok && ::fsync(fileno(file)) == 0;
        // fclose runs even after an earlier failure, so the stream is always released.
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok)
        error = path.string() + ": " + std::strerror(errno);
    return ok;
}
