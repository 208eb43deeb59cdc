/*
 * Stages the files of one export. Add records a hidden temporary path beside each final name, and
 * Prepare checks for clashes and creates the target folder. Commit then renames each temporary
 * into place, in the order added. Discard removes each output from whichever path holds it, then
 * the folders Prepare made; Commit runs it on any failure, and the destructor runs it when Commit
 * never succeeded.
 */
#include "export/PendingOutputs.h"

#include "fs/MoveFileNoReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

PendingOutputs::PendingOutputs(fs::path target, bool replace) : folder(std::move(target)), overwrite(replace) {}

PendingOutputs::~PendingOutputs()
{
    if (!committed)
        Discard();
}

fs::path PendingOutputs::TemporaryPath(const fs::path& target)
{
    // Example: the target /out/trip.mp4 gives /out/.trip.mp4.part, hidden by the leading dot and
    // kept in the target's own folder.
    return target.parent_path() / ("." + target.filename().string() + ".part");
}

fs::path PendingOutputs::Add(const std::string& name)
{
    // Nothing is created on disk here. A duplicate name adds a second entry with the same two
    // paths.
    outputs.push_back({TemporaryPath(folder / name), folder / name});
    return outputs.back().temporary;
}

std::vector<fs::path> PendingOutputs::Targets() const
{
    std::vector<fs::path> targets;
    for (const Output& o : outputs)
        targets.push_back(o.target);
    return targets;
}

bool PendingOutputs::Prepare(std::string& error)
{
    if (!overwrite) {
        for (const Output& o : outputs) {
            std::error_code ec;
            // The link itself is checked, not what it points to, so a dangling link also counts as
            // an existing output.
            if (fs::exists(fs::symlink_status(o.target, ec))) {
                error = o.target.string() + " exists already (allow overwriting to replace it)";
                return false;
            }
        }
    }
    // Remember each folder made so that a failed export takes them away again.
    std::vector<fs::path> missing;
    // Walks up while the path is missing, deepest first: for /a/b/c with only /a present it
    // collects /a/b/c, then /a/b. A path that is its own parent ends the walk.
    for (fs::path p = folder; !p.empty() && !fs::exists(p); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    // Kept only once creation succeeded, and reversed so the shallowest comes first. Discard walks
    // it backwards, so children go before their parents.
    madeFolders.assign(missing.rbegin(), missing.rend());
    return true;
}

bool PendingOutputs::Commit(std::string& error)
{
    for (Output& o : outputs) {
        std::error_code ec;
        if (overwrite)
            fs::rename(o.temporary, o.target, ec);
        else if (!MoveFileNoReplace(o.temporary.string(), o.target.string()))
            ec.assign(errno, std::generic_category());
        // Both branches report the same way. On the first failure, Discard removes the targets
        // already placed and the temporaries not yet moved.
        if (ec) {
            error = o.target.string() + ": " + ec.message();
            Discard();
            return false;
        }
        // Tells Discard which of the two paths now holds this output.
        o.placed = true;
    }
    // Set only when every rename succeeded, so the destructor then leaves the outputs alone.
    committed = true;
    return true;
}

void PendingOutputs::Discard()
{
    for (Output& o : outputs) {
        std::error_code ec;
        // Errors are ignored so that one missing file does not stop the rest from being removed.
        fs::remove(o.placed ? o.target : o.temporary, ec);
        o.placed = false;
    }
    std::error_code ec;
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
        fs::remove(*it, ec);  // only when empty
    // Cleared so that the destructor's Discard after a failed Commit does not try the folders
    // again.
    madeFolders.clear();
}
