/*
 * Tests TrustFixes, which marks fixes as on the route or counts them as dropped, using fixes built
 * from recording seconds, positions and optional receiver seconds. Judge runs it and also checks
 * that the fixes it leaves behind stay in non-decreasing recording time. The cases cover receiver
 * times that go back or repeat, positions off the globe or not a number, jumps no car could drive,
 * fast but plausible driving, gaps without fixes, and records with no fix at all.
 */
#include "media/TrustFixes.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// A fix at a second of the recording; `utcSecond` 0 leaves the
// receiver's time unstated.
GpsFix At(std::int64_t second, double latitude, double longitude, std::int64_t utcSecond = 0)
{
    GpsFix f;
    f.timeMs = second * 1000;
    // Receiver seconds are offset from 1,600,000,000,000 ms, so utcSecond 2 gives
    // 1,600,000,002,000.
    f.utcMs = utcSecond == 0 ? 0 : 1'600'000'000'000 + utcSecond * 1000;
    f.fix = true;
    f.latitude = latitude;
    f.longitude = longitude;
    return f;
}

GpsFix Later(GpsFix f, std::int64_t ms)
{
    f.timeMs += ms;
    return f;
}

GpsFix NoFix(std::int64_t second)
{
    // Only the time is set. The case of records without a fix relies on a default GpsFix having no
    // fix.
    GpsFix f;
    f.timeMs = second * 1000;
    return f;
}

// One degree of latitude is about 111 km; 0.001 degrees about 111 m.
constexpr double kStep = 0.001;

// The seconds of the fixes that stay on the route, and the count dropped.
std::pair<std::vector<std::int64_t>, std::size_t> Judge(std::vector<GpsFix> fixes)
{
    Telemetry t;
    t.fixes = std::move(fixes);
    TrustFixes(t);
    std::vector<std::int64_t> kept;
    for (std::size_t i = 0; i < t.fixes.size(); ++i) {
        if (i > 0) {
            // TrustFixes must leave t.fixes in recording order, so a fix whose time goes backwards
            // cannot stay where it was.
            EXPECT_GE(t.fixes[i].timeMs, t.fixes[i - 1].timeMs);
        }
        // On-route fixes are reported by whole second, so two fixes within one second both give
        // that second.
        if (t.fixes[i].onRoute)
            kept.push_back(t.fixes[i].timeMs / 1000);
    }
    return {kept, t.dropped};
}

} // namespace

TEST(TrustFixes, DropsWhatNoCarCouldHaveRecorded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Moving 0.0001 degrees of latitude in a second is about 11 m/s, or 40 km/h. 0.00625 degrees
    // in 10 s is 694 m, or 250 km/h. 61 * 0.00025 degrees is about 1.7 km in 61 s, or about 100
    // km/h.
    struct Case {
        const char* what;
        std::vector<GpsFix> fixes;
        std::vector<std::int64_t> kept;
        std::size_t dropped;
    } cases[] = {
        {"a drive at 40 km/h", {At(0, 25, 121, 1), At(1, 25 + 0.0001, 121, 2), At(2, 25 + 0.0002, 121, 3)}, {0, 1, 2}, 0},
        {"ring-buffer rows of an earlier drive left behind",
         {At(0, 25, 121, 100), At(1, 25, 121, 101), At(2, 25, 121, 102), At(3, 25, 121, 40), At(4, 25, 121, 41)},
         {0, 1, 2},
         2},
        {"the receiver's time repeats a second later",
         {At(0, 25, 121, 100), At(1, 25, 121, 101), At(2, 25, 121, 101), At(3, 25, 121, 102)},
         {0, 1, 3},
         1},
        {"whole-second receiver times at several fixes a second stay",
         {At(0, 25, 121, 100), Later(At(0, 25, 121, 100), 500), At(1, 25, 121, 101)},
         {0, 0, 1},
         0},
        {"off the globe, and not a number",
         {At(0, 25, 121), At(1, 91, 121), At(2, 25, 181), At(3, -25, -180.5), At(4, nan, 121), At(5, 25, nan),
          At(6, 25, 121)},
         {0, 6},
         5},
        {"a jump of 11 km in a second, and back",
         {At(0, 25, 121), At(1, 25 + kStep, 121), At(2, 25.1, 121), At(3, 25 + 2.5 * kStep, 121)},
         {0, 1, 3},
         1},
        {"a legitimate 250 km/h on the highway stays (694 m in 10 s)",
         {At(0, 25, 121), At(10, 25 + 0.00625, 121), At(20, 25 + 0.0125, 121), At(30, 25 + 0.01875, 121)},
         {0, 10, 20, 30},
         0},
        {"a tunnel: a minute without fixes at 100 km/h",
         {At(0, 25, 121), NoFix(1), NoFix(30), At(61, 25 + 61 * 0.00025, 121)},
         {0, 61},
         0},
        {"after a jump, two fixes that agree carry the drive on",
         {At(0, 30, 121), At(1, 25, 121), At(2, 25 + 0.0001, 121), At(3, 25 + 0.0002, 121)},
         {0, 1, 2, 3},
         0},
        {"recording time going backwards is taken out",
         {At(0, 25, 121), At(2, 25, 121), At(1, 25, 121), At(3, 25, 121)},
         {0, 2, 3},
         1},
        {"records without a fix are neither on the route nor dropped", {NoFix(0), NoFix(1), At(2, 25, 121)}, {2}, 0},
    };
    // In the ring-buffer case the receiver time falls from 102 to 40, so both rows after it are
    // dropped. After the jump from 30 degrees, the fixes at 25 that agree with each other are all
    // kept, and nothing is counted as dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [kept, dropped] = Judge(c.fixes);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(dropped, c.dropped);
    }
}
