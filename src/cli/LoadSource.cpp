#include "cli/LoadSource.h"

#include "library/CRecordingLibrary.h"
#include "library/PathText.h"

#include <cstdio>
#include <filesystem>

bool LoadSource(CRecordingLibrary& library, const std::string& path)
{
    std::error_code ec;
    const auto [folder, name] =
        std::filesystem::is_directory(path, ec) ? std::pair{path, std::string()} : SplitFilePath(path);
    if (library.Load(folder, name))
        return true;
    std::fprintf(stderr, "tavrel-cli: %s: no such file or folder\n", path.c_str());
    return false;
}

std::string PrintedPath(const RecordingFile& file)
{
    return std::filesystem::path(file.FullPath()).lexically_normal().string();
}
