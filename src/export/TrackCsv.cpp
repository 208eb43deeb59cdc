/*
 * Writes the stretch's GPS records as CSV, one line per fix, each paired with the G-sensor reading
 * held at the fix's time. ClockText gives wall-clock time with milliseconds, and SampleAt picks
 * the reading.
 */
#include "export/TrackCsv.h"

#include "library/TextFormat.h"
#include "library/TimeText.h"

#include <cstdio>

namespace {

std::string ClockText(std::int64_t ms)
{
    char millis[8];
    // Example: 5123 ms gives the time text for second 5 followed by ".123".
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(ms % 1000));
    return LocalTimeText(ms / 1000, "%Y-%m-%d %H:%M:%S") + millis;
}

// The latest sample at or before `timeMs`, else the first one.
const Acceleration* SampleAt(const std::vector<Acceleration>& samples, std::int64_t timeMs)
{
    const Acceleration* latest = LatestAt(samples, timeMs);
    // A fix earlier than the first reading gets that first reading. Only an empty series yields
    // null.
    return latest || samples.empty() ? latest : &samples.front();
}

} // namespace

void WriteTrackCsv(const RangeTelemetry& telemetry, std::int64_t startMs, const TextSink& sink)
{
    TextBuffer buffer(sink);
    buffer.Text() += "time,seconds,latitude,longitude,speed_kmh,heading_deg,g_x,g_y,g_z\n";
    for (const GpsFix& fix : telemetry.fixes) {
        std::string& out = buffer.Text();
        // With an unknown clock the field stays empty, but the comma after it keeps every line at
        // nine columns.
        if (startMs != 0)
            out += ClockText(startMs + fix.timeMs);
        out += ',';
        AppendFixed(out, static_cast<double>(fix.timeMs) / 1000, 3);
        out += ',';
        if (fix.fix) {
            AppendFixed(out, fix.latitude, 6);
            out += ',';
            AppendFixed(out, fix.longitude, 6);
            out += ',';
            AppendFixed(out, fix.speedKmh, 1);
            out += ',';
            AppendFixed(out, fix.headingDegrees, 0);
        } else {
            // These three commas plus the one below leave latitude, longitude, speed and heading
            // empty.
            out += ",,,";
        }
        out += ',';
        if (const Acceleration* g = SampleAt(telemetry.accelerations, fix.timeMs)) {
            AppendFixed(out, g->x, 3);
            out += ',';
            AppendFixed(out, g->y, 3);
            out += ',';
            AppendFixed(out, g->z, 3);
        } else {
            // These two commas plus the surrounding ones leave all three G columns empty.
            out += ",,";
        }
        out += '\n';
    }
}
