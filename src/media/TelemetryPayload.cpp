#include "media/TelemetryPayload.h"

#include "fs/OpenRegularFile.h"
#include "media/GSensorSample.h"
#include "media/GpsSample.h"
#include "media/Telemetry.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::uint64_t kPayloadCap = 64u << 20;
// The decoded series take several times the bytes of the stored records;
// they are held to the same cap.
template <class Decoded>
std::uint32_t DecodedLimit(std::size_t recordSize)
{
    return static_cast<std::uint32_t>(kPayloadCap / sizeof(Decoded) * recordSize);
}
// No camera writes more records per second than this.
constexpr unsigned kFastestRate = 100;
// Clocks and rates of cameras are approximate: allow twice the recording's
// length and another minute.
constexpr std::uint64_t kSlackMs = 60'000;

// A power loss leaves the last box of a recording cut short: its payload
// lies partly past the end the parse saw, and there is no error in that.
bool ReadParsedPayload(const std::string& path, const VideoFileInfo& info, std::uint64_t offset, std::uint32_t size,
                       std::uint32_t limit, std::vector<std::uint8_t>& out)
{
    if (offset > info.fileSize || size > info.fileSize - offset) {
        out.clear();
        return true;
    }
    return ReadPayload(path, offset, size, limit, out);
}

} // namespace

bool ReadPayload(const std::string& path, std::uint64_t offset, std::uint32_t size, std::uint32_t limit,
                 std::vector<std::uint8_t>& out)
{
    out.clear();
    struct stat st {};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0)
        return false;
    const auto length = static_cast<std::uint64_t>(st.st_size);
    const bool inside = offset <= length && size <= length - offset;
    const std::uint32_t wanted = std::min(size, limit);
    if (inside) {
        out.resize(wanted);
        std::size_t got = 0;
        while (got < wanted) {
            const ssize_t n = ::pread(fd, out.data() + got, wanted - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (got < wanted)
            out.clear();
    }
    ::close(fd);
    return inside && out.size() == wanted;
}

std::uint32_t PlausiblePayloadSize(std::size_t recordSize, unsigned recordsPerSecond, std::uint32_t durationMs)
{
    const std::uint64_t rate = recordsPerSecond == 0 ? kFastestRate : recordsPerSecond;
    const std::uint64_t records = (rate * (2 * std::uint64_t{durationMs} + kSlackMs) + 999) / 1000;
    const std::uint64_t bytes = std::min(records * recordSize, kPayloadCap / recordSize * recordSize);
    return static_cast<std::uint32_t>(bytes);
}

bool ReadGpsPayload(const std::string& path, const VideoFileInfo& info, std::vector<std::uint8_t>& out)
{
    const std::uint32_t limit = std::min(PlausiblePayloadSize(GpsSample::kSize, RateByte(info.gpsRate), info.durationMs),
                                         DecodedLimit<GpsFix>(GpsSample::kSize));
    return ReadParsedPayload(path, info, info.gpsOffset, info.gpsSize, limit, out);
}

bool ReadGSensorPayload(const std::string& path, const VideoFileInfo& info, std::vector<std::uint8_t>& out)
{
    const std::uint32_t limit =
        std::min(PlausiblePayloadSize(GSensorSample::kSize, RateByte(info.gsensorInfo), info.durationMs),
                 DecodedLimit<Acceleration>(GSensorSample::kSize));
    return ReadParsedPayload(path, info, info.gsensorOffset, info.gsensorSize, limit, out);
}

double GSensorSamplesPerSecond(const VideoFileInfo& info)
{
    if (const std::uint8_t rate = RateByte(info.gsensorInfo); rate != 0)
        return rate;
    if (info.durationMs == 0)
        return 0;
    return static_cast<double>(info.gsensorSize / GSensorSample::kSize) / (info.durationMs / 1000.0);
}
