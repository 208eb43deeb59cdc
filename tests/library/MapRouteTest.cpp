#include "support/TelemetryBytes.h"

#include "library/MapRoute.h"

#include <gtest/gtest.h>

using namespace fixtures;

TEST(MapRoute, ChoosesPointsThatKeepTheShape)
{
    std::vector<GpsSample> noFix = {Fix(2500.0, 12100.0), Fix(2500.01, 12100.0), Fix(2500.02, 12100.0)};
    noFix[1].flags = 0;
    std::vector<GpsSample> straight;
    for (int i = 0; i < 200000; ++i)
        straight.push_back(Fix(2500.0 + i * 0.0001, 12100.0 + i * 0.0001));
    std::vector<GpsSample> zigzag;
    for (int i = 0; i < 20000; ++i)
        zigzag.push_back(Fix(2500.0 + i * 0.0001, 12100.0 + (i % 2) * 0.01));
    struct Case {
        const char* what;
        std::vector<GpsSample> records;
        std::size_t points;
        std::size_t lastFix;
    } cases[] = {
        {"records without a fix are left out", noFix, 2, 2},
        {"a straight line keeps its two ends", straight, 2, 199999},
        {"a zigzag finer than the budget keeps the budget", zigzag, kMaxRoutePoints, 19999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RoutePoint> route = MapRoute(DecodedFixes(c.records));
        ASSERT_EQ(route.size(), c.points);
        EXPECT_EQ(route.front().fix, 0u);
        EXPECT_EQ(route.back().fix, c.lastFix);
        for (std::size_t i = 1; i < route.size(); ++i)
            EXPECT_LT(route[i - 1].fix, route[i].fix);
    }
}
