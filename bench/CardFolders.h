#pragma once

#include "fs/CreateFolderTree.h"

#include <filesystem>
#include <string>
#include <vector>

// The 20 folders of a benchmark card, made below `root`: four top folders,
// each the top of a chain of five, as a camera that files by day and hour.
// Recording i goes to folder i % 20.
inline std::vector<std::string> MakeCardFolders(const std::filesystem::path& root)
{
    std::vector<std::string> folders;
    for (int top = 0; top < 4; ++top) {
        std::string folder = "CARD" + std::to_string(top);
        for (int level = 0; level < 5; ++level) {
            folder += "/L" + std::to_string(level);
            folders.push_back(folder);
        }
        CreateFolderTree(root / folder);
    }
    return folders;
}
