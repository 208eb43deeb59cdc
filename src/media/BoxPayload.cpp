/*
 * Loads telemetry bytes, either a box's payload inside the recording or a whole side file, passing
 * `limit` on to ReadPayload.
 */
#include "media/BoxPayload.h"

#include "media/TelemetryPayload.h"

#include <algorithm>
#include <sys/stat.h>

std::uint32_t SaturatedSize(std::uint64_t size)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
}

std::vector<std::uint8_t> ReadBoxPayload(const std::string& path, const VideoFileInfo& info, std::uint64_t offset,
                                         std::uint32_t size, std::uint32_t limit)
{
    std::vector<std::uint8_t> bytes;
    // An offset at or past the file's size gives nothing; a box claiming 8 MB that starts 2 MB
    // before the end reads 2 MB.
    if (size != 0 && offset < info.fileSize)
        ReadPayload(path, offset, SaturatedSize(std::min<std::uint64_t>(size, info.fileSize - offset)), limit, bytes);
    return bytes;
}

std::vector<std::uint8_t> ReadSideFile(const std::string& path, std::uint32_t limit)
{
    std::vector<std::uint8_t> bytes;
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ReadPayload(path, 0, SaturatedSize(static_cast<std::uint64_t>(st.st_size)), limit, bytes);
    return bytes;
}
