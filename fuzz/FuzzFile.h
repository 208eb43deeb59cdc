#pragma once

#include "media/ReadTelemetry.h"
#include "media/VideoFileInfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

// The targets read files, so each input is written to one scratch file that
// lives as long as the process; its folder, below TMPDIR, goes when the
// process ends.
inline const std::string& WriteFuzzInput(const std::uint8_t* data, std::size_t size, const char* name)
{
    struct ScratchFolder {
        std::filesystem::path folder;
        std::string file;
        ~ScratchFolder()
        {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    };
    static const ScratchFolder scratch = [name] {
        std::string folder = (std::filesystem::temp_directory_path() / "tavrel-fuzz-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            throw std::runtime_error("no scratch folder");
        return ScratchFolder{folder, folder + "/" + name};
    }();
    std::FILE* f = std::fopen(scratch.file.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write the scratch file");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return scratch.file;
}

// Parses one input and checks the parser's promises: a success reports a
// usable recording of exactly this file, a failure leaves the record alone.
template <class Parser>
int FuzzOneParse(const std::uint8_t* data, std::size_t size, const char* name)
{
    const std::string& path = WriteFuzzInput(data, size, name);
    VideoFileInfo info;
    Parser parser;
    parser.SetInfoTarget(&info);
    const int result = parser.Parse(path);
    if (result == 0 && (info.durationMs == 0 || info.width == 0 || info.height == 0 || info.fileSize != size))
        std::abort();
    if (result != 0 && !(info == VideoFileInfo{}))
        std::abort();
    if (result == 0) {
        // The places a parse reports are read as the player reads them: never
        // more records than the file has bytes, whatever the family.
        const Telemetry telemetry = ReadTelemetry(path, info);
        if (telemetry.fixes.size() > size || telemetry.accelerations.size() > size)
            std::abort();
    }
    return 0;
}
