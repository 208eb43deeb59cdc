/*
 * Loads a path into a library for the commands and turns the result into an exit status, naming
 * each problem on standard error. PrintedPath gives the folded form of a recording's path that the
 * messages and listings use.
 */
#include "cli/LoadSource.h"

#include "cli/Commands.h"
#include "cli/ReadError.h"
#include "library/CRecordingLibrary.h"
#include "library/PathText.h"

#include <cstdio>
#include <filesystem>

int LoadSource(CRecordingLibrary& library, const std::string& path)
{
    std::error_code ec;
    const bool isFolder = std::filesystem::is_directory(path, ec);
    // A folder is loaded with an empty name; a file is split into its folder and its name.
    const auto [folder, name] = isFolder ? std::pair{path, std::string()} : SplitFilePath(path);
    if (!library.Load(folder, name)) {
        std::fprintf(stderr, "tavrel-cli: %s: no such file or folder\n", path.c_str());
        return kExitUsage;
    }
    // An empty folder is no error, but a named file that gave no recording is one.
    if (!isFolder && library.Files().empty()) {
        std::fprintf(stderr, "tavrel-cli: %s: %s\n", path.c_str(), ReadError(path).c_str());
        return kExitFailed;
    }
    int status = kExitOk;
    // Every damaged recording is reported, not just the first, and the recordings that did load
    // stay in the library.
    for (const RecordingFile& file : library.Files()) {
        if (file.damaged) {
            const std::string printed = PrintedPath(file);
            std::fprintf(stderr, "tavrel-cli: %s: %s\n", printed.c_str(), ReadError(printed).c_str());
            status = kExitFailed;
        }
    }
    return status;
}

std::string PrintedPath(const RecordingFile& file)
{
    return std::filesystem::path(file.FullPath()).lexically_normal().string();
}
