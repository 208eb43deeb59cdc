#include "media/SideFileTelemetry.h"

#include "media/GpsCourse.h"
#include "media/GpxTrackPoints.h"
#include "media/NmeaSentence.h"
#include "media/SideFiles.h"
#include "media/TelemetryPayload.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Receivers write 10 fixes a second at most; twice that bounds the fixes a
// recording of its length can hold.
constexpr unsigned kFastestFixRate = 20;
// A fix takes a few hundred bytes of sentences or markup; a side file is
// read only as far as a recording's fixes at this size fill it.
constexpr std::size_t kMaxBytesPerFix = 1024;
// NMEA sentences are at most 82 characters; a longer line is damage.
constexpr std::size_t kMaxSentenceLength = 256;

std::size_t PlausibleFixes(std::uint32_t durationMs)
{
    return PlausiblePayloadSize(1, kFastestFixRate, durationMs);
}

// The side file's text up to what a recording this long can plausibly
// need; empty when there is no regular file of that kind.
std::string ReadSideFile(const std::string& videoPath, SideFile kind, std::uint32_t durationMs)
{
    const std::string path = FindSideFile(videoPath, kind);
    std::vector<std::uint8_t> bytes;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const std::uint32_t limit = PlausiblePayloadSize(kMaxBytesPerFix, kFastestFixRate, durationMs);
    const auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), limit));
    // A file cut short since it was measured gives nothing this time.
    if (!ReadPayload(path, 0, size, limit, bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

void Finish(std::vector<GpsFix> fixes, Telemetry& out)
{
    if (fixes.empty()) {
        out.problem = TelemetryProblem::NoTelemetry;
        return;
    }
    out.fixes = std::move(fixes);
}

// Time of day from the first fix, across midnight: a step back of more
// than half a day is the next day.
std::int64_t SinceFirst(std::int64_t timeOfDayMs, std::int64_t firstTimeOfDayMs)
{
    const std::int64_t d = timeOfDayMs - firstTimeOfDayMs;
    return d < -kMsPerDay / 2 ? d + kMsPerDay : d;
}

} // namespace

void DecodeNmeaText(std::string_view text, std::size_t maxFixes, Telemetry& out)
{
    std::vector<GpsFix> fixes;
    // GGA carries the altitude of the RMC with the same time, before or after it.
    std::int64_t pendingGgaTime = -1;
    double pendingAltitude = 0;
    std::int64_t firstTimeOfDay = -1;
    std::int64_t firstUtc = 0;
    std::int64_t lastRmcTime = -1;
    while (!text.empty() && fixes.size() < maxFixes) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.size() > kMaxSentenceLength)
            continue;
        // Some loggers put their own time stamp before the sentence.
        const std::size_t dollar = line.find('$');
        NmeaSentence s;
        if (dollar == std::string_view::npos || !ParseNmeaSentence(line.substr(dollar), s) || s.timeOfDayMs < 0)
            continue;
        if (s.kind == NmeaKind::Gga) {
            if (!fixes.empty() && fixes.back().fix && s.timeOfDayMs == lastRmcTime && s.hasAltitude)
                fixes.back().altitude = s.altitude;
            else if (s.hasAltitude) {
                pendingGgaTime = s.timeOfDayMs;
                pendingAltitude = s.altitude;
            }
            continue;
        }
        if (firstTimeOfDay < 0) {
            firstTimeOfDay = s.timeOfDayMs;
            firstUtc = s.utcMs;
        }
        GpsFix fix;
        fix.timeMs = firstUtc != 0 && s.utcMs != 0 ? s.utcMs - firstUtc : SinceFirst(s.timeOfDayMs, firstTimeOfDay);
        fix.utcMs = s.utcMs;
        fix.fix = s.fix;
        if (s.fix) {
            fix.latitude = s.latitude;
            fix.longitude = s.longitude;
            fix.speedKmh = s.speedKmh;
            fix.headingDegrees = s.headingDegrees;
            if (pendingGgaTime == s.timeOfDayMs)
                fix.altitude = pendingAltitude;
        }
        pendingGgaTime = -1;
        lastRmcTime = s.timeOfDayMs;
        fixes.push_back(fix);
    }
    Finish(std::move(fixes), out);
}

void DecodeGpxText(std::string_view text, std::size_t maxFixes, Telemetry& out)
{
    std::vector<GpsFix> fixes;
    std::vector<bool> speedStored;
    bool courseStored = false;
    GpxTrackPoints points(text);
    std::optional<std::int64_t> firstUtc;
    for (GpxTrackPoint p; fixes.size() < maxFixes && points.Next(p);) {
        // A point without time cannot be placed on the recording's time line.
        if (!p.utcMs)
            continue;
        if (!firstUtc)
            firstUtc = p.utcMs;
        GpsFix fix;
        fix.timeMs = *p.utcMs - *firstUtc;
        fix.utcMs = *p.utcMs;
        fix.fix = !p.noFix;
        if (fix.fix) {
            fix.latitude = p.latitude;
            fix.longitude = p.longitude;
            fix.altitude = p.elevation.value_or(0);
            fix.speedKmh = p.speedMs.value_or(0) * 3.6;
            fix.headingDegrees = p.courseDegrees.value_or(0);
            courseStored = courseStored || p.courseDegrees.has_value();
        }
        speedStored.push_back(p.speedMs.has_value());
        fixes.push_back(fix);
    }
    // Without a stored speed, the distance from the fix before over the time between.
    for (std::size_t i = 1; i < fixes.size(); ++i) {
        const GpsFix& a = fixes[i - 1];
        GpsFix& b = fixes[i];
        if (!speedStored[i] && a.fix && b.fix && b.timeMs > a.timeMs)
            b.speedKmh = DistanceMetres(a.latitude, a.longitude, b.latitude, b.longitude) * 3600.0 /
                         static_cast<double>(b.timeMs - a.timeMs);
    }
    if (!courseStored)
        HeadingsFromTrack(fixes);
    Finish(std::move(fixes), out);
}

void DecodeNmeaFile(const std::string& path, const VideoFileInfo& info, Telemetry& out)
{
    DecodeNmeaText(ReadSideFile(path, kSideNmea, info.durationMs), PlausibleFixes(info.durationMs), out);
}

void DecodeGpxFile(const std::string& path, const VideoFileInfo& info, Telemetry& out)
{
    DecodeGpxText(ReadSideFile(path, kSideGpx, info.durationMs), PlausibleFixes(info.durationMs), out);
}
