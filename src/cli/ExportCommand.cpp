/*
 * Runs the export command. It parses the arguments, loads the source and picks one group, sets the
 * clip's range from an event or from --from and --to, chooses the output folder and then runs
 * RunClipExport on a worker thread. These steps fill one ExportRequest in order, and FindGroup
 * must succeed before GroupRecordings and SetRange use the group index. A signal only sets a flag,
 * which the waiting loop turns into a stop request; the exit status tells cancellation and failure
 * apart from success.
 */
#include "cli/Commands.h"

#include "cli/ExportArguments.h"
#include "cli/LoadSource.h"
#include "export/ClipExport.h"
#include "export/ExportPlan.h"
#include "export/GroupRecordings.h"
#include "library/CRecordingLibrary.h"
#include "library/GForceAxisSettings.h"
#include "library/GForceThresholdSettings.h"
#include "library/RecordingGForceEvents.h"
#include "settings/CIniFile.h"
#include "settings/CIniSettings.h"
#include "settings/UserFolders.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// An event's window: the run-up and what followed.
constexpr std::int64_t kBeforeEventMs = 20'000;
constexpr std::int64_t kAfterEventMs = 40'000;

// Written by the signal handler, so it has the volatile sig_atomic_t type the standard lets a
// handler write.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int)
{
    interrupted = 1;
}

// The group PATH means: the first one of a card or folder, the one holding a named recording.
int FindGroup(CRecordingLibrary& library, const std::string& path, int& group)
{
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        std::fprintf(stderr, "tavrel-cli: %s: no such file or folder\n", path.c_str());
        return kExitUsage;
    }
    const bool isFolder = fs::is_directory(path, ec);
    // The absolute, normalised form lets a named file match a library path built with doubled
    // separators or relative parts.
    const fs::path wanted = fs::absolute(path).lexically_normal();
    // For a file, the whole folder holding it is loaded, so its group partners come along; the
    // file is then found among them.
    const int status = LoadSource(library, isFolder ? path : wanted.parent_path().string());
    if (status == kExitUsage)
        return status;
    group = -1;
    for (const GroupMember& m : library.Members()) {
        const RecordingFile& file = library.Files()[static_cast<std::size_t>(m.file)];
        // Damaged recordings are skipped. For a folder, the first undamaged member in the
        // library's member order decides the group.
        if (!file.damaged && (isFolder || fs::absolute(file.FullPath()).lexically_normal() == wanted)) {
            group = m.group;
            break;
        }
    }
    if (group < 0) {
        std::fprintf(stderr, "tavrel-cli: %s: no recording to export\n", path.c_str());
        return kExitFailed;
    }
    return kExitOk;
}

// The group time of the group's Nth G-force event, with the player's thresholds.
std::optional<std::int64_t> EventMs(const CRecordingLibrary& library, int group, int n)
{
    // Reads the same settings file as the events command, so N counts the same events that command
    // lists.
    const CIniFile ini(CIniSettings::ProgramFilePath());
    const GForceThresholds thresholds = ReadGForceThresholds(ini);
    const GForceAxes axes = ReadGForceAxes(ini);
    const RecordingGroup& g = library.Groups()[static_cast<std::size_t>(group)];
    std::int64_t startMs = 0;
    for (int i = g.firstFile; i < g.firstFile + g.fileCount; ++i) {
        const RecordingFile& file = library.Files()[static_cast<std::size_t>(i)];
        for (const PlacedGForceEvent& p : RecordingGForceEvents(file, thresholds, axes)) {
            // n counts down across the group's files: N=3, with two events in the first file and
            // one in the second, lands on the second file's event.
            if (--n == 0)
                return startMs + p.event.ms;
        }
        // Later files' events are shifted by the durations of the files before them, which gives a
        // time from the group's start.
        startMs += file.info.durationMs;
    }
    return std::nullopt;
}

bool SetRange(const ExportArguments& args, const CRecordingLibrary& library, int group, ExportRequest& request)
{
    if (args.event) {
        const auto at = EventMs(library, group, args.event);
        if (!at) {
            std::fprintf(stderr, "tavrel-cli: export: the group has no G-force event %d\n", args.event);
            return false;
        }
        // An event at 30 000 ms gives the range 10 000 to 70 000 ms. An event in the first 20 s
        // gives a negative fromMs, which the default folder name counts as 0.
        request.fromMs = *at - kBeforeEventMs;
        request.toMs = *at + kAfterEventMs;
    }
    // Clock times are read against the first recording's start.
    const std::int64_t groupStart = request.recordings.front().info.startTime;
    // A bound given explicitly replaces the event's value for that bound only.
    for (const auto& [text, ms] : {std::pair{&args.from, &request.fromMs}, std::pair{&args.to, &request.toMs}}) {
        if (text->empty())
            continue;
        const auto parsed = GroupTimeMs(*text, groupStart);
        if (!parsed) {
            std::fprintf(stderr, "tavrel-cli: export: %s is neither seconds nor a clock time HH:MM:SS\n",
                         text->c_str());
            return false;
        }
        *ms = *parsed;
    }
    return true;
}

std::optional<fs::path> OutputFolder(const ExportArguments& args, const ExportRequest& request)
{
    if (!args.out.empty())
        return fs::path(args.out);
    const auto videos = VideosFolder();
    if (!videos) {
        std::fputs("tavrel-cli: export: no videos folder is known (HOME is not set); use -o\n", stderr);
        return std::nullopt;
    }
    // The default name comes from the recordings and the clip start, with a negative start counted
    // as 0.
    return *videos / "Tavrel" / RangeName(request.recordings, std::max<std::int64_t>(request.fromMs, 0));
}

// Runs the export on a worker thread; Ctrl-C stops it. A terminal sees the share done.
ExportResult RunWithProgress(const ExportRequest& request)
{
    // The progress line is drawn only when standard error is a terminal, so redirected logs get no
    // carriage returns.
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    std::atomic<int> percent{-1};
    std::atomic<bool> finished{false};
    ExportResult result;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::jthread worker([&](std::stop_token stop) {
        // The callback runs on the worker and only stores into an atomic; done goes from 0 to 1,
        // so 0.425 is truncated to 42%.
        result = RunClipExport(request, [&](double done) { percent = static_cast<int>(done * 100); }, stop);
        finished = true;
    });
    int shown = -1;
    // Polls every 50 ms; after a signal, request_stop is called on each pass, but only the first
    // call changes the stop state.
    while (!finished) {
        if (interrupted)
            worker.request_stop();
        if (terminal && percent != shown) {
            shown = percent;
            std::fprintf(stderr, "\rexporting %3d%%", shown);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    worker.join();
    // Blanks the progress text with spaces before the file list goes to standard output.
    if (terminal)
        std::fputs("\r               \r", stderr);
    return result;
}

} // namespace

int ExportCommand(const Arguments& rawArgs)
{
    const auto args = ParseExportArguments(rawArgs);
    if (!args)
        return kExitUsage;
    CRecordingLibrary library;
    library.Attach({});
    int group = -1;
    if (const int status = FindGroup(library, args->path, group); status != kExitOk)
        return status;
    ExportRequest request;
    request.recordings = GroupRecordings(library, group);
    if (!SetRange(*args, library, group, request))
        return kExitUsage;
    // Without --compose the streams are copied. With --compose the composed file is written, and
    // --lossless adds the copies as well. The track and the manifest are always written.
    request.outputs = {.lossless = args->lossless || !args->compose, .composed = args->compose.has_value(),
                       .track = true, .manifest = true};
    if (args->compose)
        request.layout = *args->compose;
    request.overwrite = args->overwrite;
    const auto folder = OutputFolder(*args, request);
    if (!folder)
        return kExitFailed;
    request.folder = *folder;
    const ExportResult result = RunWithProgress(request);
    // Cancellation is checked before ok, so Ctrl-C is reported as a cancellation rather than as a
    // failure.
    if (result.cancelled) {
        std::fputs("tavrel-cli: export cancelled; every partial output was removed\n", stderr);
        return kExitFailed;
    }
    if (!result.ok) {
        std::fprintf(stderr, "tavrel-cli: export failed: %s; every partial output was removed\n",
                     result.error.c_str());
        return kExitFailed;
    }
    // Only on success are the written files listed, one path per line.
    for (const fs::path& file : result.files)
        std::printf("%s\n", file.c_str());
    return kExitOk;
}
