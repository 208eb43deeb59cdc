#include "library/GForceEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// How long an event must last to be judged: manoeuvres are sustained,
// impacts short, bumps either.
enum class Duration { Sustained, Short, Any };

struct AxisRule {
    GForceEventKind kind;
    GForceAxes::Direction direction;
    int side;  // +1 or -1 for a one-sided rule, 0 for either side
    double limitG;
    Duration duration;
};


// A side that can show less than this is pinned at the end of the range:
// every sample would pass its fitted threshold.
constexpr double kMinReachG = 0.1;

// A run of samples past a rule's limit.
struct Run {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t peak = 0;
};

double AxisValue(const Acceleration& a, int axis) { return axis == 0 ? a.x : axis == 1 ? a.y : a.z; }

// The median of one axis: the value at the middle of the sorted readings.
double AxisMedian(std::span<const Acceleration> samples, int axis)
{
    std::vector<double> values;
    values.reserve(samples.size());
    for (const Acceleration& a : samples)
        values.push_back(AxisValue(a, axis));
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One direction of the car's deviations from the median, in g, worked out as
// they are read, so that the three directions need no copies of the series.
class CDeviations {
public:
    CDeviations() = default;
    CDeviations(std::span<const Acceleration> samples, int axis, int sign)
        : samples_(samples), axis_(axis), sign_(sign), median_(AxisMedian(samples, axis))
    {
    }

    std::size_t size() const { return samples_.size(); }
    double operator[](std::size_t i) const { return sign_ * (AxisValue(samples_[i], axis_) - median_); }
    double Median() const { return median_; }

private:
    std::span<const Acceleration> samples_;
    int axis_ = 0;
    int sign_ = 1;
    double median_ = 0;
};

// One direction of the car: its deviations, and how far the sensor can go
// from the median either way.
struct DirectionTrace {
    CDeviations g;
    double reachUpG = 0;
    double reachDownG = 0;
};

DirectionTrace Trace(std::span<const Acceleration> samples, int axis, int sign, double rangeG)
{
    DirectionTrace trace;
    trace.g = CDeviations(samples, axis, sign);
    const double median = trace.g.Median();
    const double above = rangeG > 0 ? rangeG - median : std::numeric_limits<double>::infinity();
    const double below = rangeG > 0 ? median + rangeG : std::numeric_limits<double>::infinity();
    trace.reachUpG = sign > 0 ? above : below;
    trace.reachDownG = sign > 0 ? below : above;
    return trace;
}

// The limit of one side: the rule's, lowered to what the sensor can show;
// nothing when that side is not judged.
std::optional<double> SideLimit(const AxisRule& rule, int side, double reachG)
{
    if (rule.side != 0 && rule.side != side)
        return std::nullopt;
    if (reachG < kMinReachG)
        return std::nullopt;
    return std::min(rule.limitG, reachG);
}

// Runs of samples past a rule's limits.
std::vector<Run> RunsPast(const AxisRule& rule, const DirectionTrace& trace)
{
    // A hair below the limit still counts: a sensor's steps (1/90 g) are
    // not exact in binary doubles, and a saturated sample is the fitted
    // limit up to rounding.
    constexpr double kTolerance = 1e-9;
    const std::optional<double> up = SideLimit(rule, +1, trace.reachUpG);
    const std::optional<double> down = SideLimit(rule, -1, trace.reachDownG);
    const auto past = [&](double g) {
        return (up && g >= *up - kTolerance) || (down && g <= -*down + kTolerance);
    };
    std::vector<Run> runs;
    bool open = false;
    for (std::size_t i = 0; i < trace.g.size(); ++i) {
        if (!past(trace.g[i])) {
            open = false;
            continue;
        }
        if (!open)
            runs.push_back({i, i, i});
        open = true;
        Run& run = runs.back();
        run.last = i;
        if (std::abs(trace.g[i]) > std::abs(trace.g[run.peak]))
            run.peak = i;
    }
    return runs;
}

class CEventBuilder {
public:
    explicit CEventBuilder(double samplesPerSecond) : rate(samplesPerSecond) {}

    std::int64_t MsOf(std::size_t sample) const
    {
        return static_cast<std::int64_t>(static_cast<double>(sample) * 1000 / rate);
    }
    // Each sample stands for one sample period of driving.
    std::int64_t DurationMs(const Run& run) const { return MsOf(run.last + 1) - MsOf(run.first); }
    bool Sustained(const Run& run) const { return DurationMs(run) >= kMinSustainedMs; }

    // A manoeuvre that dips below its threshold briefly is one: sustained
    // runs take in the runs close before and after them. Short runs never
    // join each other.
    std::vector<Run> MergeManoeuvres(const std::vector<Run>& runs, const CDeviations& g) const
    {
        std::vector<Run> merged;
        for (const Run& run : runs) {
            if (!merged.empty()) {
                Run& previous = merged.back();
                const bool close = MsOf(run.first) - MsOf(previous.last + 1) < kMergeGapMs;
                if (close && (Sustained(previous) || Sustained(run))) {
                    previous.last = run.last;
                    if (std::abs(g[run.peak]) > std::abs(g[previous.peak]))
                        previous.peak = run.peak;
                    continue;
                }
            }
            merged.push_back(run);
        }
        return merged;
    }

    GForceEvent Event(GForceEventKind kind, const Run& run, const CDeviations& g) const
    {
        return {kind, run.peak, MsOf(run.peak), DurationMs(run), g[run.peak]};
    }

private:
    double rate;
};

} // namespace

std::string_view GForceEventName(GForceEventKind kind)
{
    switch (kind) {
    case GForceEventKind::HarshBraking: return "braking";
    case GForceEventKind::HarshAcceleration: return "acceleration";
    case GForceEventKind::HardCornering: return "cornering";
    case GForceEventKind::Bump: return "bump";
    case GForceEventKind::Impact: return "impact";
    }
    return "";
}

std::vector<GForceEvent> FindGForceEvents(std::span<const Acceleration> samples, double samplesPerSecond,
                                          double rangeG, const GForceThresholds& thresholds, const GForceAxes& axes)
{
    std::vector<GForceEvent> events;
    if (!(samplesPerSecond > 0) || !std::isfinite(samplesPerSecond) || samples.empty())
        return events;
    using K = GForceEventKind;
    using D = GForceAxes;
    const std::array<AxisRule, 6> rules = {{
        {K::HarshBraking, D::kLongitudinal, -1, thresholds.brakingG, Duration::Sustained},
        {K::HarshAcceleration, D::kLongitudinal, +1, thresholds.accelerationG, Duration::Sustained},
        {K::HardCornering, D::kLateral, 0, thresholds.corneringG, Duration::Sustained},
        {K::Bump, D::kVertical, 0, thresholds.bumpG, Duration::Any},
        {K::Impact, D::kLateral, 0, thresholds.impactG, Duration::Short},
        {K::Impact, D::kLongitudinal, 0, thresholds.impactG, Duration::Short},
    }};
    std::array<DirectionTrace, 3> traces;
    for (std::size_t d = 0; d < traces.size(); ++d)
        traces[d] = Trace(samples, axes.stored[d], axes.sign[d], rangeG);

    const CEventBuilder builder(samplesPerSecond);
    // The manoeuvres of each direction, so that the peak of one is not
    // reported again as an impact.
    std::array<std::vector<Run>, 3> manoeuvres;
    std::vector<std::pair<AxisRule, Run>> shortRuns;
    for (const AxisRule& rule : rules) {
        if (!(rule.limitG > 0))
            continue;
        const DirectionTrace& trace = traces[rule.direction];
        std::vector<Run> runs = RunsPast(rule, trace);
        if (rule.duration == Duration::Sustained)
            runs = builder.MergeManoeuvres(runs, trace.g);
        for (const Run& run : runs) {
            switch (rule.duration) {
            case Duration::Sustained:
                if (builder.Sustained(run)) {
                    events.push_back(builder.Event(rule.kind, run, trace.g));
                    manoeuvres[rule.direction].push_back(run);
                }
                break;
            case Duration::Short:
                if (!builder.Sustained(run))
                    shortRuns.emplace_back(rule, run);
                break;
            case Duration::Any: events.push_back(builder.Event(rule.kind, run, trace.g)); break;
            }
        }
    }
    for (const auto& [rule, run] : shortRuns) {
        const std::vector<Run>& during = manoeuvres[rule.direction];
        const Run& jolt = run;  // clang 14 cannot capture a structured binding
        const bool insideManoeuvre = std::any_of(during.begin(), during.end(), [&jolt](const Run& m) {
            return jolt.first <= m.last && m.first <= jolt.last;
        });
        if (!insideManoeuvre)
            events.push_back(builder.Event(rule.kind, run, traces[rule.direction].g));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const GForceEvent& a, const GForceEvent& b) { return a.sample < b.sample; });
    return events;
}
