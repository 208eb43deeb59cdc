/*
 * Copies the recordings of the library's groups, with their partners and side files, to a target
 * folder that mirrors their places below the scanned root. CopyJobs first builds a list of sources
 * in normal form with no duplicates, each with its relative path. SaveRecordings then hands each
 * job to SaveOne, which keeps, copies, overwrites or copies to a free name. SaveOne records every
 * result in the one SaveOutcome they share.
 */
#include "library/SaveRecordings.h"

#include "fs/ClaimFreeName.h"
#include "fs/CreateFolderTree.h"
#include "fs/ReplaceFile.h"
#include "fs/SameFileContent.h"
#include "library/CRecordingLibrary.h"
#include "library/PathText.h"
#include "library/RecordingPartner.h"
#include "media/RecordingFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>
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
        // The first job for a normal path wins; a later one with a different relative path is
        // dropped.
        if (taken.insert(normal).second)
            jobs.push_back({std::move(normal), std::move(relative)});
    };
    for (const RecordingGroup& group : library.Groups()) {
        // With lockedOnly, a group with neither LOCK_G nor LOCK_M is skipped whole, along with its
        // partners and side files.
        if (lockedOnly && (group.lockFlags & (LOCK_G | LOCK_M)) == 0)
            continue;
        for (int k = 0; k < group.fileCount; ++k) {
            // A group covers fileCount consecutive entries of library.Files(), starting at
            // firstFile.
            const RecordingFile& file = library.Files()[static_cast<std::size_t>(group.firstFile + k)];
            add(file.FullPath(), fs::path(file.subfolder) / file.name);
            const auto partner = PartnerOf(file);
            if (partner)
                add(partner->path, partner->relative);
            for (const RecordingPartner& side : CarriedSideFiles(file, partner))
                add(side.path, side.relative);
        }
    }
    return jobs;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link at the target counts as taken.
    return ::lstat(path.c_str(), &st) == 0;
}

// Copies to a free name beside `target`; the name, or nothing with errno set.
std::optional<std::string> CopyBeside(const std::string& source, const std::string& target)
{
    const std::optional<std::string> claimed = ClaimFreeName(target);
    if (!claimed)
        return std::nullopt;
    if (CopyFileReplacing(source, *claimed))
        return claimed;
    // errno is saved before unlink, which may change it, so the caller's strerror reports the
    // copy's own failure.
    const int reason = errno;
    ::unlink(claimed->c_str());
    errno = reason;
    return std::nullopt;
}

void SaveOne(const CopyJob& job, const std::string& target, bool overwrite, SaveOutcome& outcome)
{
    const std::string folder = fs::path(target).parent_path().string();
    if (::access(folder.c_str(), F_OK) != 0)
        CreateFolderTree(folder);
    const bool taken = Exists(target);
    // An existing target with the same bytes is counted as kept and is not rewritten, even with
    // overwrite set.
    if (taken && SameFileContent(job.source, target)) {
        outcome.kept.push_back(target);
        return;
    }
    // A missing target is copied plainly, and a differing one is replaced when overwrite is set.
    // Without overwrite the copy goes to a free name beside it. A failure on either path falls
    // through to failed, with errno's text.
    if (!taken || overwrite) {
        if (CopyFileReplacing(job.source, target)) {
            ++outcome.copied;
            return;
        }
    } else if (const std::optional<std::string> beside = CopyBeside(job.source, target)) {
        outcome.renamed.push_back({job.source, *beside});
        return;
    }
    outcome.failed.push_back({job.source, std::strerror(errno)});
}

} // namespace

SaveOutcome SaveRecordings(const CRecordingLibrary& library, const std::string& targetFolder,
                           const SaveOptions& options, const std::function<void(int, int)>& progress)
{
    const std::vector<CopyJob> jobs = CopyJobs(library, options.lockedOnly);
    SaveOutcome outcome;
    int done = 0;
    for (const CopyJob& job : jobs) {
        // progress hears (done, total) after every job, whatever that job's outcome was.
        SaveOne(job, JoinPath(targetFolder, job.relative.string()), options.overwrite, outcome);
        if (progress)
            progress(++done, static_cast<int>(jobs.size()));
    }
    return outcome;
}
