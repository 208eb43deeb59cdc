/*
 * Steps shared by the track export commands: parsing FILE [-o OUT], opening one recording with its
 * telemetry, and writing the output to standard output, a file or a folder.
 */
#include "cli/TrackExport.h"

#include "cli/ReadError.h"
#include "fs/ReplaceFile.h"
#include "library/CRecordingLibrary.h"
#include "library/PathText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

std::optional<TrackExportRequest> ParseTrackExportArguments(const Arguments& args, const char* usage)
{
    TrackExportRequest request;
    bool fits = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // -o takes the next argument, and only once; a second -o, a trailing -o or a second FILE
        // makes the arguments not fit.
        if (args[i] == "-o" && i + 1 < args.size() && request.out.empty())
            request.out = args[++i];
        else if (request.file.empty() && args[i] != "-o")
            request.file = args[i];
        else
            fits = false;
    }
    if (!fits || request.file.empty()) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    return request;
}

int OpenRecording(CRecordingLibrary& library, const std::string& file)
{
    const auto [folder, name] = SplitFilePath(file);
    // A failed Load is reported as a missing file and counts as a usage error.
    if (!library.Load(folder, name)) {
        std::fprintf(stderr, "tavrel-cli: %s: no such file\n", file.c_str());
        return kExitUsage;
    }
    // The file loaded but could not be selected; ReadError gives the reason, which is
    // kNotARecording when the file opens.
    if (library.Files().empty() || !library.SelectFile(0)) {
        std::fprintf(stderr, "tavrel-cli: %s: %s\n", file.c_str(), ReadError(file).c_str());
        return kExitFailed;
    }
    if (!library.OpenTelemetry(0)) {
        std::fprintf(stderr, "tavrel-cli: %s: cannot read the recording\n", file.c_str());
        return kExitFailed;
    }
    return kExitOk;
}

int WriteTrack(const std::string& out, const std::string& usualName, const TextWriter& write)
{
    if (IsStandardOutput(out)) {
        write([](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); });
        return kExitOk;
    }
    std::error_code ec;
    // A folder OUT gets the usual name inside it; any other OUT is used as the file path itself.
    const std::string path = std::filesystem::is_directory(out, ec) ? JoinPath(out, usualName) : out;
    return ReportTrackWritten(WriteFileReplacing(path, write), path);
}

int ReportTrackWritten(bool written, const std::string& path)
{
    if (!written) {
        std::fprintf(stderr, "tavrel-cli: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return kExitFailed;
    }
    std::printf("%s\n", path.c_str());
    return kExitOk;
}
