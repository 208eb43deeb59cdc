#include "media/GoProTelemetry.h"

#include "media/GpmfPayload.h"
#include "media/GpmfTrack.h"
#include "media/GpsCourse.h"
#include "media/LittleEndian.h"
#include "media/LocalTime.h"
#include "media/RecordingReader.h"
#include "media/TelemetryPayload.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// Payloads are written about once a second; allow the fastest rate any
// camera writes records at, over the recording's plausible length.
constexpr unsigned kFastestPayloadRate = 100;
constexpr std::size_t kMaxPayloads = 1u << 20;
// A second of every sensor a camera has at its highest rates is some tens
// of KiB: a bigger payload is damage, not data.
constexpr std::uint32_t kMaxPayloadBytes = 1u << 20;
// The receivers write 18 fixes a second at most, the accelerometers 200
// samples: twice that bounds what a recording of its length can hold.
constexpr unsigned kFastestFixRate = 36;
constexpr unsigned kFastestAccelerationRate = 400;
// Seconds from 1904-01-01 (the MOV clock's origin) to 1970-01-01.
constexpr std::uint64_t kMovEpochOffset = 2'082'844'800;

// The MOV header's creation time, which these cameras write from their
// own clock in local time (they know no time zone): read as a calendar
// date and converted from local time.
std::int64_t CreationTime(RecordingReader& file, const ContainerLandmarks& seen)
{
    const auto mvhd = std::find_if(seen.insideMoov.begin(), seen.insideMoov.end(), [](const BoxHeader& b) { return b.Is("mvhd"); });
    std::uint8_t b[12];
    if (mvhd == seen.insideMoov.end() || mvhd->payloadSize < sizeof b || !file.ReadExact(mvhd->payloadStart, b, sizeof b))
        return 0;
    const std::uint64_t stamp = b[0] == 1 ? ReadU64BE(b + 4) : ReadU32BE(b + 4);
    if (stamp <= kMovEpochOffset || stamp - kMovEpochOffset > 32'503'680'000)  // unset, or past the year 3000
        return 0;
    using namespace std::chrono;
    const sys_seconds clock{seconds{static_cast<std::int64_t>(stamp - kMovEpochOffset)}};
    const sys_days day = floor<days>(clock);
    const year_month_day date{day};
    const hh_mm_ss time{clock - day};
    const LocalDateTime local{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                              static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
                              static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
    return LocalTimeToEpoch(local).value_or(0);
}

std::size_t PlausibleCount(unsigned perSecond, std::uint32_t durationMs, std::size_t cap)
{
    return std::min<std::size_t>(PlausiblePayloadSize(1, perSecond, durationMs), cap);
}

// Keeps the first `limit` readings; the rest cannot belong to a recording
// this long.
template <class T>
void Bound(std::vector<T>& readings, std::size_t limit)
{
    if (readings.size() > limit)
        readings.resize(limit);
}

} // namespace

bool SniffGoPro(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found)
{
    // The first track is the video the walk took the picture size from (a
    // recording whose first track is none is not used): only the later ones
    // are looked into, each costing about one read.
    bool first = true;
    for (const BoxHeader& box : seen.insideMoov) {
        if (!box.Is("trak"))
            continue;
        const bool video = std::exchange(first, false);
        // A track bigger than 4 GiB describes no recording a camera writes.
        if (video || box.End() - box.start > UINT32_MAX || !IsGpmfTrack(file, box))
            continue;
        found.family = TelemetryFamily::GoPro;
        found.gpsOffset = box.start;
        found.gpsSize = static_cast<std::uint32_t>(box.End() - box.start);
        found.startTime = CreationTime(file, seen);
        return true;
    }
    return false;
}

void DecodeGoPro(const std::string& path, const VideoFileInfo& info, Telemetry& out)
{
    RecordingReader file;
    if (!file.Open(path)) {
        out.problem = TelemetryProblem::NoTelemetry;
        return;
    }
    BoxHeader trak;
    std::vector<TrackSample> samples;
    const std::uint64_t trakEnd = PositionWithin(info.gpsOffset, info.gpsSize, file.Length());
    if (!ReadBoxHeader(file, info.gpsOffset, trakEnd, trak) || !trak.Is("trak") ||
        !ReadTrackSamples(file, trak, PlausibleCount(kFastestPayloadRate, info.durationMs, kMaxPayloads), samples)) {
        out.problem = TelemetryProblem::Damaged;
        out.damagedAt = info.gpsOffset;
        return;
    }

    // The track's sample times start with the recording: they place each
    // reading on its time line.
    GpmfReadings readings;
    std::vector<std::uint8_t> payload;
    std::optional<std::uint64_t> firstDamage;
    std::int64_t accelerationMs = 0;
    const std::size_t maxFixes = PlausibleCount(kFastestFixRate, info.durationMs, SIZE_MAX);
    const std::size_t maxAccelerations = PlausibleCount(kFastestAccelerationRate, info.durationMs, SIZE_MAX);
    for (const TrackSample& s : samples) {
        if (readings.fixes.size() >= maxFixes && readings.accelerations.size() >= maxAccelerations)
            break;
        const std::size_t before = readings.accelerations.size();
        bool whole = s.size <= kMaxPayloadBytes;
        if (whole) {
            payload.resize(s.size);
            whole = file.ReadExact(s.offset, payload.data(), payload.size()) &&
                    DecodeGpmfPayload(payload.data(), payload.size(), {s.startMs, s.durationMs}, readings);
        }
        if (!whole && !firstDamage)
            firstDamage = s.offset;
        if (readings.accelerations.size() > before)
            accelerationMs += s.durationMs;
    }
    Bound(readings.fixes, maxFixes);
    Bound(readings.accelerations, maxAccelerations);

    if (readings.fixes.empty() && readings.accelerations.empty()) {
        out.problem = firstDamage ? TelemetryProblem::Damaged : TelemetryProblem::NoTelemetry;
        out.damagedAt = firstDamage.value_or(0);
        return;
    }
    HeadingsFromTrack(readings.fixes);
    out.fixes = std::move(readings.fixes);
    out.accelerations = std::move(readings.accelerations);
    if (accelerationMs > 0)
        out.accelerationsPerSecond = static_cast<double>(out.accelerations.size()) * 1000.0 / static_cast<double>(accelerationMs);
}
