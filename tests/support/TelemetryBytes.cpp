/*
 * Builds the byte payloads of GPS and G-sensor records and writes them to files. Fix, FixAtDegrees
 * and Dated assemble GpsSample values, which GpsPayload encodes. DecodedFixes and DecodedTelemetry
 * feed these payloads back through the library's decoder so tests can compare with what it reads.
 */
#include "support/TelemetryBytes.h"

#include "media/NmeaDegrees.h"
#include "media/TrustFixes.h"
#include "media/ZelTelemetry.h"

#include <fstream>
#include <stdexcept>

namespace fixtures {

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a file that failed to open and a failed write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

GpsSample Fix(double latitude, double longitude, int speed, int heading)
{
    GpsSample s;
    s.latitude = latitude;
    s.longitude = longitude;
    s.speed = static_cast<std::uint16_t>(speed);
    // The heading is stored halved to fit one byte: 359 becomes 179.
    s.heading = static_cast<std::uint8_t>(heading / 2);
    s.flags = GpsSample::kFixFlag;
    return s;
}

GpsSample FixAtDegrees(double latitude, double longitude, int speed)
{
    // Converts to the ddmm.mmmm form Fix expects.
    return Fix(DegreesToNmea(latitude), DegreesToNmea(longitude), speed);
}

GpsSample Dated(GpsSample s, int year, int month, int day, int hour, int minute, int second)
{
    // The year is stored as an offset from 2000: 2021 becomes 21.
    s.year = static_cast<std::uint8_t>(year - 2000);
    s.month = static_cast<std::uint8_t>(month);
    s.day = static_cast<std::uint8_t>(day);
    s.hour = static_cast<std::uint8_t>(hour);
    s.minute = static_cast<std::uint8_t>(minute);
    s.second = static_cast<std::uint8_t>(second);
    return s;
}

Bytes GpsPayload(const std::vector<GpsSample>& records)
{
    Bytes out(records.size() * GpsSample::kSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Encode(out.data() + i * GpsSample::kSize);
    return out;
}

Bytes GSensorPayload(const std::vector<GSensorSample>& samples)
{
    Bytes out;
    for (const GSensorSample& s : samples) {
        // One byte per axis; the cast keeps the low 8 bits, so -1 becomes 0xFF.
        out.push_back(static_cast<std::uint8_t>(s.x));
        out.push_back(static_cast<std::uint8_t>(s.y));
        out.push_back(static_cast<std::uint8_t>(s.z));
    }
    return out;
}

Bytes RateWord(std::uint8_t perSecond) { return {perSecond, 0, 0, 0}; }

std::vector<GpsFix> DecodedFixes(const std::vector<GpsSample>& records, std::uint8_t perSecond)
{
    VideoFileInfo info;
    info.gpsRate = perSecond;
    ::Telemetry t;
    // No G-sensor payload; TrustFixes then judges the decoded fixes.
    DecodeZelPayloads(GpsPayload(records), {}, info, t);
    TrustFixes(t);
    return t.fixes;
}

::Telemetry DecodedTelemetry(const std::vector<GSensorSample>& samples, std::uint8_t perSecond)
{
    VideoFileInfo info;
    info.gsensorInfo = perSecond;
    ::Telemetry t;
    // No GPS payload, only the G-sensor samples at the given rate.
    DecodeZelPayloads({}, GSensorPayload(samples), info, t);
    return t;
}

} // namespace fixtures
