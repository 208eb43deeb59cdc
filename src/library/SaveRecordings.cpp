#include "library/SaveRecordings.h"

#include "library/CRecordingLibrary.h"
#include "library/CreateFolderTree.h"
#include "library/PathText.h"
#include "library/RecordingPartner.h"
#include "library/ReplaceFile.h"
#include "media/RecordingFile.h"

#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct CopyJob {
    std::string source;
    fs::path relative;  // below the scanned root, and so below the target
};

std::vector<CopyJob> CopyJobs(const CRecordingLibrary& library, bool lockedOnly)
{
    std::vector<CopyJob> jobs;
    std::set<std::string> taken;
    // Normal forms, so a partner met twice is copied once and the paths
    // reported read without doubled separators.
    const auto add = [&](const std::string& source, fs::path relative) {
        std::string normal = fs::path(source).lexically_normal().string();
        if (taken.insert(normal).second)
            jobs.push_back({std::move(normal), std::move(relative)});
    };
    for (const RecordingGroup& group : library.Groups()) {
        if (lockedOnly && (group.lockFlags & (LOCK_G | LOCK_M)) == 0)
            continue;
        for (int k = 0; k < group.fileCount; ++k) {
            const RecordingFile& file = library.Files()[static_cast<std::size_t>(group.firstFile + k)];
            add(file.FullPath(), fs::path(file.subfolder) / file.name);
            if (const auto partner = PartnerOf(file))
                add(partner->path, partner->relative);
        }
    }
    return jobs;
}

} // namespace

SaveOutcome SaveRecordings(const CRecordingLibrary& library, const std::string& targetFolder,
                           const SaveOptions& options, const std::function<void(int, int)>& progress)
{
    const std::vector<CopyJob> jobs = CopyJobs(library, options.lockedOnly);
    SaveOutcome outcome;
    int done = 0;
    for (const CopyJob& job : jobs) {
        const std::string target = JoinPath(targetFolder, job.relative.string());
        const std::string folder = fs::path(target).parent_path().string();
        if (::access(folder.c_str(), F_OK) != 0)
            CreateFolderTree(folder);
        if (!options.overwrite && ::access(target.c_str(), F_OK) == 0)
            ++outcome.kept;
        else if (CopyFileReplacing(job.source, target))
            ++outcome.copied;
        else
            outcome.failed.push_back(job.source);
        if (progress)
            progress(++done, static_cast<int>(jobs.size()));
    }
    return outcome;
}
