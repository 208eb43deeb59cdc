#include "library/GForceEvents.h"

#include "media/GSensorSample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

struct AxisRule {
    GForceEventKind kind;
    int axis;      // 0 X, 1 Y, 2 Z
    int sign;      // +1 or -1 for a one-sided rule, 0 for either side
    double limitG;
    bool sustained;
};

// The raw value of one axis of sample i.
std::int8_t RawValue(std::span<const std::uint8_t> payload, std::size_t i, int axis)
{
    return static_cast<std::int8_t>(payload[i * GSensorSample::kSize + static_cast<std::size_t>(axis)]);
}

// The median of one axis: the raw values are bytes, so counting them is
// exact and linear.
int AxisMedian(std::span<const std::uint8_t> payload, std::size_t count, int axis)
{
    std::array<std::size_t, 256> histogram{};
    for (std::size_t i = 0; i < count; ++i)
        ++histogram[static_cast<std::size_t>(RawValue(payload, i, axis) + 128)];
    std::size_t seen = 0;
    for (int value = 0; value < 256; ++value) {
        seen += histogram[static_cast<std::size_t>(value)];
        if (seen * 2 > count)
            return value - 128;
    }
    return 0;
}

// Deviations of one axis from its median, in g, worked out as they are
// read: a payload may hold millions of samples, and a copy in doubles would
// take eight times its size for each axis.
class AxisDeviations {
public:
    AxisDeviations(std::span<const std::uint8_t> payload, std::size_t count, int axis)
        : payload_(payload), count_(count), axis_(axis), median_(AxisMedian(payload, count, axis))
    {
    }

    std::size_t size() const { return count_; }
    double operator[](std::size_t i) const { return (RawValue(payload_, i, axis_) - median_) / GSensorSample::kUnitsPerG; }

private:
    std::span<const std::uint8_t> payload_;
    std::size_t count_;
    int axis_;
    int median_;
};

bool Exceeds(const AxisRule& rule, double g)
{
    // A hair below the limit still counts: 36 raw units are exactly 0.40 g,
    // which binary doubles cannot hold.
    constexpr double kTolerance = 1e-9;
    if (rule.sign > 0)
        return g >= rule.limitG - kTolerance;
    if (rule.sign < 0)
        return g <= -rule.limitG + kTolerance;
    return std::abs(g) >= rule.limitG - kTolerance;
}

// Runs of samples past one rule's limit, merged across short dips, each
// reported at its strongest sample.
void FindRuns(const AxisRule& rule, const AxisDeviations& g, double samplesPerSecond,
              std::vector<GForceEvent>& events)
{
    const auto msOf = [&](std::size_t i) {
        return static_cast<std::int64_t>(static_cast<double>(i) * 1000 / samplesPerSecond);
    };
    std::optional<GForceEvent> run;
    std::size_t first = 0;
    std::size_t last = 0;
    const auto finish = [&] {
        if (!run)
            return;
        // Each sample stands for one sample period of driving.
        run->durationMs = msOf(last + 1) - msOf(first);
        if (!rule.sustained || run->durationMs >= kMinSustainedMs)
            events.push_back(*run);
        run.reset();
    };
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (!Exceeds(rule, g[i]))
            continue;
        if (run && msOf(i) - msOf(last + 1) >= kMergeGapMs)
            finish();
        if (!run) {
            run = GForceEvent{rule.kind, i, msOf(i), 0, g[i]};
            first = i;
        }
        if (std::abs(g[i]) > std::abs(run->peakG)) {
            run->sample = i;
            run->ms = msOf(i);
            run->peakG = g[i];
        }
        last = i;
    }
    finish();
}

} // namespace

std::string_view GForceEventName(GForceEventKind kind)
{
    switch (kind) {
    case GForceEventKind::HarshBraking: return "braking";
    case GForceEventKind::HarshAcceleration: return "acceleration";
    case GForceEventKind::HardCornering: return "cornering";
    case GForceEventKind::Bump: return "bump";
    }
    return "";
}

std::vector<GForceEvent> FindGForceEvents(std::span<const std::uint8_t> payload, double samplesPerSecond,
                                          const GForceThresholds& thresholds)
{
    std::vector<GForceEvent> events;
    const std::size_t count = payload.size() / GSensorSample::kSize;
    if (!(samplesPerSecond > 0) || !std::isfinite(samplesPerSecond) || count == 0)
        return events;
    const std::array<AxisRule, 4> rules = {{
        {GForceEventKind::HarshBraking, 1, -1, thresholds.brakingG, true},
        {GForceEventKind::HarshAcceleration, 1, +1, thresholds.accelerationG, true},
        {GForceEventKind::HardCornering, 0, 0, thresholds.corneringG, true},
        {GForceEventKind::Bump, 2, 0, thresholds.bumpG, false},
    }};
    for (const AxisRule& rule : rules)
        if (rule.limitG > 0)
            FindRuns(rule, AxisDeviations(payload, count, rule.axis), samplesPerSecond, events);
    std::stable_sort(events.begin(), events.end(),
                     [](const GForceEvent& a, const GForceEvent& b) { return a.sample < b.sample; });
    return events;
}
