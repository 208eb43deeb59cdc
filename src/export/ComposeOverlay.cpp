/*
 * Turns telemetry samples into the text shown over the composed video, together with the times
 * that text changes. The text at a time has three lines: the local clock, speed and heading from
 * the latest GPS fix, and the latest acceleration. OverlayChanges evaluates it at each candidate
 * time and keeps only the times where it differs from the previous text.
 */
#include "export/ComposeOverlay.h"

#include "library/TimeText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// The last element whose time is at or before `timeMs`, or null.
template <class Sample>
const Sample* LastAtOrBefore(const std::vector<Sample>& samples, std::int64_t timeMs)
{
    // Needs samples sorted by timeMs. With times 0, 500 and 1000 and a timeMs of 700, upper_bound
    // lands on 1000, and the sample before it, 500, is returned.
    const auto after = std::upper_bound(samples.begin(), samples.end(), timeMs,
                                        [](std::int64_t t, const Sample& s) { return t < s.timeMs; });
    return after == samples.begin() ? nullptr : &*std::prev(after);
}

std::string ClockLine(const OverlayInput& input, std::int64_t timeMs)
{
    // A zero start time is taken as unknown and shows placeholders.
    if (input.startLocalMs == 0)
        return "----------  --:--:--";
    const std::int64_t localMs = input.startLocalMs + timeMs;
    return LocalTimeText(localMs / 1000, "%Y-%m-%d  %H:%M:%S");
}

// Miles per hour by the speed read-out's rule (10/16 of km/h, truncated), so
// the video says what the player said.
std::string SpeedLine(const GpsFix* fix, bool speedInMph)
{
    const char* unit = speedInMph ? "MPH" : "km/h";
    char text[64];
    if (!fix || !fix->fix) {
        std::snprintf(text, sizeof text, "--- %s  ---\u00B0", unit);
        return text;
    }
    // For example, 100 km/h becomes 62.5 and prints as 62.
    const double speed = speedInMph ? fix->speedKmh * 10 / 16 : fix->speedKmh;
    std::snprintf(text, sizeof text, "%3d %s  %03d\u00B0", static_cast<int>(speed), unit,
                  static_cast<int>(fix->headingDegrees) % 360);
    return text;
}

std::string GLine(const Acceleration* a)
{
    if (!a)
        return "G  X -----  Y -----  Z -----";
    char text[96];
    std::snprintf(text, sizeof text, "G  X %+.2f  Y %+.2f  Z %+.2f", a->x, a->y, a->z);
    return text;
}

std::string TextAt(const OverlayInput& input, std::int64_t timeMs)
{
    return ClockLine(input, timeMs) + '\n' + SpeedLine(LastAtOrBefore(input.fixes, timeMs), input.speedInMph) +
           '\n' + GLine(LastAtOrBefore(input.accelerations, timeMs));
}

// 0, each fix and each whole second of the clock within the range.
std::vector<std::int64_t> ChangeTimes(const OverlayInput& input)
{
    std::vector<std::int64_t> times{0};
    for (const GpsFix& fix : input.fixes)
        if (fix.timeMs > 0 && fix.timeMs < input.durationMs)
            times.push_back(fix.timeMs);
    // The milliseconds already past the whole second at the start, kept in 0 to 999 even for a
    // negative start: 250 puts the first tick at 750.
    const std::int64_t intoSecond = ((input.startLocalMs % 1000) + 1000) % 1000;
    for (std::int64_t t = intoSecond == 0 ? 1000 : 1000 - intoSecond; t < input.durationMs; t += 1000)
        times.push_back(t);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

} // namespace

std::vector<OverlayChange> OverlayChanges(const OverlayInput& input)
{
    std::vector<OverlayChange> changes;
    for (const std::int64_t t : ChangeTimes(input)) {
        std::string text = TextAt(input, t);
        // Consecutive equal texts collapse into the first, so times where nothing changes add no
        // entry.
        if (changes.empty() || changes.back().text != text)
            changes.push_back({t, std::move(text)});
    }
    return changes;
}

std::string QuotedOptionValue(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
