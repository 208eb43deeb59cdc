#include "media/SeventyMaiTelemetry.h"

#include "media/BoxPayload.h"
#include "media/LittleEndian.h"
#include "media/NmeaDegrees.h"
#include "media/TelemetryPayload.h"

#include <algorithm>

namespace {

// One record of the "GPS " box, little-endian, 36 bytes:
//   0  u32  1 in every file seen
//   4  u32  1 in every file seen
//   8  u32  seconds since the start of the recording
//  12  u32  speed in 1/1000 km/h
//  16  char 'N' or 'S'
//  17  u32  latitude as ddmm.mmm times 1000 (not aligned)
//  21  char 'E' or 'W'
//  22  u32  longitude as dddmm.mmm times 1000
//  26  10 bytes of unknown meaning
// The camera sizes the box ahead and leaves its unused tail zero: a record of
// zeros ends the track. The box holds no accelerometer.
constexpr std::size_t kRecordSize = 36;

bool IsZero(const std::uint8_t* record)
{
    return std::all_of(record, record + kRecordSize, [](std::uint8_t b) { return b == 0; });
}

// Degrees of "ddmm.mmm times 1000", when the whole degrees are in range and
// the minutes below 60.
bool Degrees(std::uint32_t stored, std::uint32_t limit, double& degrees)
{
    const std::uint32_t thousandthsOfMinutes = stored % 100'000;
    degrees = NmeaToDegrees(stored / 1000.0);
    return thousandthsOfMinutes < 60'000 && degrees <= limit;
}

// A record with hemispheres and a position in range is a fix; the receiver
// writes other bytes there while it has none.
GpsFix DecodeRecord(const std::uint8_t* record, const VideoFileInfo& info)
{
    GpsFix fix;
    const std::uint32_t seconds = ReadU32LE(record + 8);
    fix.timeMs = std::int64_t{seconds} * 1000;
    // The record has no clock of its own: its UTC is the recording's start
    // (already converted from the camera's local clock by the parse) plus its
    // seconds, when the start is known.
    fix.utcMs = info.startTime != 0 ? (info.startTime + seconds) * 1000 : 0;
    const char north = static_cast<char>(record[16]);
    const char east = static_cast<char>(record[21]);
    if ((north != 'N' && north != 'S') || (east != 'E' && east != 'W') ||
        !Degrees(ReadU32LE(record + 17), 90, fix.latitude) || !Degrees(ReadU32LE(record + 22), 180, fix.longitude))
        return GpsFix{fix.timeMs, fix.utcMs};
    fix.fix = true;
    if (north == 'S')
        fix.latitude = -fix.latitude;
    if (east == 'W')
        fix.longitude = -fix.longitude;
    fix.speedKmh = ReadU32LE(record + 12) / 1000.0;
    return fix;
}

} // namespace

bool SniffSeventyMai(RecordingReader&, const ContainerLandmarks& seen, FamilyFindings& found)
{
    for (const BoxHeader& box : seen.topLevel) {
        if (box.Is("GPS ") && box.payloadSize >= kRecordSize) {
            found.family = TelemetryFamily::SeventyMai;
            found.gpsOffset = box.payloadStart;
            found.gpsSize = SaturatedSize(box.payloadSize);
            return true;
        }
    }
    return false;
}

void DecodeSeventyMai(const std::string& path, const VideoFileInfo& info, Telemetry& out)
{
    const std::vector<std::uint8_t> bytes =
        ReadBoxPayload(path, info, info.gpsOffset, info.gpsSize, PlausiblePayloadSize(kRecordSize, 0, info.durationMs));
    for (std::size_t pos = 0; pos + kRecordSize <= bytes.size() && !IsZero(bytes.data() + pos); pos += kRecordSize)
        out.fixes.push_back(DecodeRecord(bytes.data() + pos, info));
    if (out.fixes.empty())
        out.problem = TelemetryProblem::NoTelemetry;
}
