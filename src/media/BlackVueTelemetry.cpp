#include "media/BlackVueTelemetry.h"

#include "media/BoxHeader.h"
#include "media/BoxPayload.h"
#include "media/LittleEndian.h"
#include "media/NmeaSentence.h"
#include "media/RecordingReader.h"
#include "media/SideFiles.h"
#include "media/TelemetryPayload.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// The boxes the camera puts into its "free" box; the first one tells the
// family apart from an ordinary "free" box of padding.
constexpr std::array<const char*, 7> kFreeChildren = {"gps ", "3gf ", "cprt", "sttm", "ptnm", "ptrh", "thum"};
// The camera writes half a dozen children; a "free" box of countless tiny
// boxes is not walked further than this.
constexpr int kMaxChildren = 32;

// Text of the receiver: a second of recording holds a few sentences at most
// ten times a second, about 2 KiB with their times; twice that is plenty.
constexpr std::size_t kGpsTextPerSecond = 4096;

// Accelerometer records: a 32-bit time in ms, then three signed 16-bit axes,
// all big-endian. A time of all ones ends the records (the rest of the box is
// unused). 128 counts make 1 g: the axes as stored are vertical, left-right
// (right positive) and forward-back (back positive), following the public
// notes on the format.
constexpr std::size_t kAccelerationSize = 10;
constexpr double kCountsPerG = 128;
constexpr std::uint32_t kEndOfRecords = 0xFFFFFFFF;

bool IsFreeChild(const BoxHeader& box)
{
    return std::any_of(kFreeChildren.begin(), kFreeChildren.end(),
                       [&box](const char* type) { return std::memcmp(box.type, type, 4) == 0; });
}

// Reads the children of the camera's "free" box for the two telemetry boxes.
void FindTelemetryBoxes(RecordingReader& file, const BoxHeader& free, std::uint64_t end, FamilyFindings& found)
{
    BoxHeader box;
    std::uint64_t pos = free.payloadStart;
    for (int i = 0; i < kMaxChildren && pos < end && ReadBoxHeader(file, pos, end, box);
         ++i, pos = std::min(box.End(), end)) {
        if (box.Is("gps ") && found.gpsOffset == 0) {
            found.gpsOffset = box.payloadStart;
            found.gpsSize = SaturatedSize(box.payloadSize);
        } else if (box.Is("3gf ") && found.gsensorOffset == 0) {
            found.gsensorOffset = box.payloadStart;
            found.gsensorSize = SaturatedSize(box.payloadSize);
        }
    }
}

// The bytes of one of the recording's boxes, or else of its side file.
std::vector<std::uint8_t> ReadBoxOrSideFile(const std::string& path, const VideoFileInfo& info, std::uint64_t offset,
                                            std::uint32_t size, SideFile kind, std::uint32_t limit)
{
    return size != 0 ? ReadBoxPayload(path, info, offset, size, limit) : ReadSideFile(FindSideFile(path, kind), limit);
}

// "[1532349319500]": the time the camera logged the line, ms since 1970 UTC.
std::optional<std::int64_t> LineTime(std::string_view& line)
{
    constexpr std::size_t kMaxDigits = 15;
    const std::size_t close = line.find(']');
    if (line.empty() || line.front() != '[' || close == std::string_view::npos || close < 2 || close > kMaxDigits + 1)
        return std::nullopt;
    std::int64_t ms = 0;
    for (const char c : line.substr(1, close - 1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        ms = ms * 10 + (c - '0');
    }
    line.remove_prefix(close + 1);
    return ms;
}

// The RMC of one moment, with the GGA of the same receiver time for its altitude.
struct Moment {
    std::int64_t timeOfDayMs = -1;
    std::optional<GpsFix> fix;
    std::optional<double> altitude;
};

void EndMoment(Moment& moment, std::vector<GpsFix>& fixes)
{
    if (moment.fix) {
        if (moment.fix->fix && moment.altitude)
            moment.fix->altitude = *moment.altitude;
        fixes.push_back(*moment.fix);
    }
    moment = Moment{};
}

// One GpsFix per RMC sentence, at the time its line was logged, from the
// first logged line on: the box holds no anchor to the start of the video.
// A damaged line is skipped, the lines after it are read.
void DecodeGpsText(const std::vector<std::uint8_t>& bytes, Telemetry& out)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::optional<std::int64_t> firstMs;
    Moment moment;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::optional<std::int64_t> loggedMs = LineTime(line);
        NmeaSentence s;
        if (!loggedMs)
            continue;
        if (!firstMs)
            firstMs = loggedMs;
        if (!ParseNmeaSentence(line, s))
            continue;
        if (s.timeOfDayMs != moment.timeOfDayMs)
            EndMoment(moment, out.fixes);
        moment.timeOfDayMs = s.timeOfDayMs;
        if (s.kind == NmeaKind::Gga && s.hasAltitude) {
            moment.altitude = s.altitude;
        } else if (s.kind == NmeaKind::Rmc && !moment.fix) {
            GpsFix fix;
            fix.timeMs = *loggedMs - *firstMs;
            fix.utcMs = s.utcMs != 0 ? s.utcMs : *loggedMs;
            fix.fix = s.fix;
            fix.latitude = s.latitude;
            fix.longitude = s.longitude;
            fix.speedKmh = s.speedKmh;
            fix.headingDegrees = s.headingDegrees;
            moment.fix = fix;
        }
    }
    EndMoment(moment, out.fixes);
}

double Axis(const std::uint8_t* p) { return static_cast<std::int16_t>(ReadU16BE(p)) / kCountsPerG; }

void DecodeAccelerations(const std::vector<std::uint8_t>& bytes, const VideoFileInfo& info, Telemetry& out)
{
    for (std::size_t pos = 0; pos + kAccelerationSize <= bytes.size(); pos += kAccelerationSize) {
        const std::uint8_t* record = bytes.data() + pos;
        const std::uint32_t ms = ReadU32BE(record);
        if (ms == kEndOfRecords)
            break;
        out.accelerations.push_back({ms, Axis(record + 4), Axis(record + 6), Axis(record + 8)});
    }
    if (out.accelerations.empty())
        return;
    // The records' own times give the rate; a single record, or records all
    // at one time, spread over the recording.
    const std::int64_t span = out.accelerations.back().timeMs - out.accelerations.front().timeMs;
    const double samples = static_cast<double>(out.accelerations.size());
    if (span > 0)
        out.accelerationsPerSecond = (samples - 1) * 1000 / static_cast<double>(span);
    else if (info.durationMs != 0)
        out.accelerationsPerSecond = samples * 1000 / info.durationMs;
}

} // namespace

bool SniffBlackVue(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found)
{
    for (const BoxHeader& free : seen.topLevel) {
        if (!free.Is("free"))
            continue;
        const std::uint64_t end = std::min(free.End(), file.Length());
        BoxHeader first;
        if (!ReadBoxHeader(file, free.payloadStart, end, first) || !IsFreeChild(first))
            continue;
        found.family = TelemetryFamily::BlackVue;
        FindTelemetryBoxes(file, free, end, found);
        return true;
    }
    return false;
}

void DecodeBlackVue(const std::string& path, const VideoFileInfo& info, Telemetry& out)
{
    const std::uint32_t textLimit = PlausiblePayloadSize(kGpsTextPerSecond, 1, info.durationMs);
    const std::uint32_t recordLimit = PlausiblePayloadSize(kAccelerationSize, 0, info.durationMs);
    const std::vector<std::uint8_t> text =
        ReadBoxOrSideFile(path, info, info.gpsOffset, info.gpsSize, kSideGps, textLimit);
    const std::vector<std::uint8_t> records =
        ReadBoxOrSideFile(path, info, info.gsensorOffset, info.gsensorSize, kSide3gf, recordLimit);
    DecodeGpsText(text, out);
    DecodeAccelerations(records, info, out);
    if (out.fixes.empty() && out.accelerations.empty())
        out.problem = TelemetryProblem::NoTelemetry;
}
