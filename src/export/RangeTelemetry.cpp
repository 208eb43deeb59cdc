/*
 * Cuts a group's telemetry down to one stretch. CutTelemetry lays the recordings end to end by
 * their durations, and CutRecording decodes each recording that overlaps the stretch. It keeps the
 * fixes and readings inside the stretch, retimed to count from its start. WriteRangeGpx passes the
 * kept fixes to the GPX writer.
 */
#include "export/RangeTelemetry.h"

#include "library/GpxDocument.h"
#include "media/FixAtTime.h"
#include "media/ReadTelemetry.h"

namespace {

// Appends the fixes and readings of one recording that fall in the range;
// `startMs` is the recording's place in the group.
void CutRecording(const ExportRecording& r, std::int64_t startMs, std::int64_t toMs, RangeTelemetry& out)
{
    const Telemetry track = ReadTelemetry(r.front.string(), r.info);
    const auto inRange = [&](std::int64_t t) { return t >= out.fromMs && t < toMs; };
    // Each recording with fixes sets the rate until one has kept a fix.
    if (out.fixes.empty() && !track.fixes.empty())
        out.fixesPerSecond = FixesPerSecond(track);
    for (GpsFix fix : track.fixes) {
        if (!inRange(startMs + fix.timeMs))
            continue;
        // Example: a recording placed at 60000 with a fix at 5000 and fromMs 62000 gives 65000,
        // which is in range and is stored as 3000.
        fix.timeMs += startMs - out.fromMs;
        out.fixes.push_back(fix);
    }
    if (out.accelerations.empty())
        out.accelerationsPerSecond = track.accelerationsPerSecond;
    for (Acceleration g : track.accelerations) {
        if (!inRange(startMs + g.timeMs))
            continue;
        g.timeMs += startMs - out.fromMs;
        out.accelerations.push_back(g);
    }
}

} // namespace

RangeTelemetry CutTelemetry(const std::vector<ExportRecording>& recordings, std::int64_t fromMs, std::int64_t toMs)
{
    RangeTelemetry out;
    out.fromMs = fromMs;
    std::int64_t startMs = 0;
    for (const ExportRecording& r : recordings) {
        const std::int64_t endMs = startMs + r.info.durationMs;
        // Only overlapping recordings are decoded, but startMs advances past every recording so
        // later ones keep their group time.
        if (endMs > fromMs && startMs < toMs)
            CutRecording(r, startMs, toMs, out);
        startMs = endMs;
    }
    return out;
}

void WriteRangeGpx(const RangeTelemetry& telemetry, const std::string& name, std::int64_t startTime,
                   const TextSink& sink)
{
    RecordingFile file;
    file.name = name;
    file.info.startTime = startTime;
    WriteGpxDocument(file, telemetry.fixes, sink);
}
