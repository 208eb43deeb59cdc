#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The files of one export, written under hidden temporary names in the
// target folder and renamed into place only when all of them are done, so
// an export lands whole or leaves nothing (not even a folder it made).
class PendingOutputs {
public:
    PendingOutputs(std::filesystem::path folder, bool overwrite);
    ~PendingOutputs();
    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;

    // Takes `name` as one output; gives the temporary path to write it at.
    std::filesystem::path Add(const std::string& name);
    // Where the output `target` is written until the export is done.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& target);
    // The final paths, in the order added.
    std::vector<std::filesystem::path> Targets() const;
    // Makes the folder when missing. Refuses when an output exists already
    // and overwriting was not asked for.
    bool Prepare(std::string& error);
    // Renames every output into place; on failure nothing is left.
    bool Commit(std::string& error);
    // Removes whatever was written so far.
    void Discard();

private:
    struct Output {
        std::filesystem::path temporary;
        std::filesystem::path target;
        bool placed = false;
    };
    std::filesystem::path folder;
    bool overwrite;
    std::vector<std::filesystem::path> madeFolders;  // deepest last
    std::vector<Output> outputs;
    bool committed = false;
};
