#include "cli/Commands.h"

#include "cli/LoadSource.h"
#include "library/CRecordingLibrary.h"
#include "library/SaveRecordings.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

struct SaveRequest {
    SaveOptions options;
    std::string source;
    std::string target;
};

std::optional<SaveRequest> ParseSaveArguments(const Arguments& args)
{
    SaveRequest request;
    std::vector<std::string> paths;
    for (const std::string& a : args) {
        if (a == "--locked")
            request.options.lockedOnly = true;
        else if (a == "--overwrite")
            request.options.overwrite = true;
        else if (a.starts_with("--"))
            return std::nullopt;
        else
            paths.push_back(a);
    }
    if (paths.size() != 2)
        return std::nullopt;
    request.source = paths[0];
    request.target = paths[1];
    return request;
}

// Rewritten in place on a terminal; a log or a pipe gets only the summary.
void ShowProgress(int done, int total)
{
    std::fprintf(stderr, "\r%d of %d files", done, total);
    if (done == total)
        std::fputc('\n', stderr);
}

} // namespace

int SaveCommand(const Arguments& args)
{
    const std::optional<SaveRequest> request = ParseSaveArguments(args);
    if (!request) {
        std::fputs("usage: tavrel-cli save [--locked] [--overwrite] SOURCE TARGET\n", stderr);
        return kExitUsage;
    }
    std::error_code ec;
    if (std::filesystem::exists(request->target, ec) && !std::filesystem::is_directory(request->target, ec)) {
        std::fprintf(stderr, "tavrel-cli: %s: not a folder\n", request->target.c_str());
        return kExitUsage;
    }
    // A folder is scanned with the name rule; a file is taken on its own.
    // Damaged recordings are named now and saved all the same.
    // An archive kept on the card (save CARD CARD/backup) is not scanned:
    // it would be saved into itself.
    CRecordingLibrary library;
    library.SkipFolder(request->target);
    const int loaded = LoadSource(library, request->source);
    if (loaded == kExitUsage)
        return loaded;
    const SaveOutcome outcome = SaveRecordings(library, request->target, request->options,
                                               ::isatty(STDERR_FILENO) ? ShowProgress : nullptr);
    for (const std::string& kept : outcome.kept)
        std::printf("kept %s\n", kept.c_str());
    for (const SavedFile& renamed : outcome.renamed)
        std::printf("saved %s as %s\n", renamed.source.c_str(), renamed.target.c_str());
    for (const FailedFile& failed : outcome.failed)
        std::fprintf(stderr, "tavrel-cli: cannot copy %s: %s\n", failed.source.c_str(), failed.reason.c_str());
    std::printf("%d copied, %zu kept, %zu renamed, %zu failed\n", outcome.copied, outcome.kept.size(),
                outcome.renamed.size(), outcome.failed.size());
    return outcome.failed.empty() ? loaded : kExitFailed;
}
