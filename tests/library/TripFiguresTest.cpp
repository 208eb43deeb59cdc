#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include "library/CRecordingLibrary.h"
#include "library/GeoDistance.h"
#include "library/TripFigures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace fixtures;

namespace {

// Driving north at 10 m a second (36 km/h), one record a second, starting
// `offset` records up the road; `edit` may change any record.
std::vector<GpsSample> North(int count, int offset = 0, const std::function<void(int, GpsSample&)>& edit = {})
{
    std::vector<GpsSample> records;
    for (int i = 0; i < count; ++i) {
        GpsSample s = FixAtDegrees(25.0 + 10.0 * (offset + i) / kMetersPerDegreeLatitude, 121.5, 36);
        if (edit)
            edit(i, s);
        records.push_back(s);
    }
    return records;
}

struct TripCase {
    const char* name;
    std::vector<std::vector<GpsSample>> recordings;  // one a minute from 10:00, one group
    TripFigures expected;
};

// Test names in failure messages instead of the bytes of the case.
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

std::vector<TripCase> Cases()
{
    const auto noFix = [](int from, int to) {
        return [=](int i, GpsSample& s) {
            if (i >= from && i < to)
                s.flags = 0;
        };
    };
    const auto teleported = [](int at) {
        return [=](int i, GpsSample& s) {
            if (i == at)
                s = FixAtDegrees(25.05, 121.5, 36);  // 5 km up the road for one second
        };
    };
    return {
        {"SteadyDrive", {North(60)}, {0.590, 60000, 36, 35.4}},
        // The records without a fix count neither time nor speed; the
        // distance across the gap is the straight road.
        {"GapWithoutAFix", {North(60, 0, noFix(20, 30))}, {0.590, 50000, 36, 0.590 / (50.0 / 3600)}},
        {"ImpossibleJumpInTheMiddle", {North(60, 0, teleported(30))}, {0.590, 60000, 36, 35.4}},
        // The very first fix is the glitch: the drive starts from the second.
        {"ImpossibleJumpAtTheStart", {North(60, 0, teleported(0))}, {0.580, 60000, 36, 34.8}},
        {"SpeedNoCarReaches", {North(60, 0, [](int i, GpsSample& s) { s.speed = i == 10 ? 999 : 36; })},
         {0.590, 59000, 36, 0.590 / (59.0 / 3600)}},
        {"StandingStill", {std::vector<GpsSample>(60, FixAtDegrees(25.0, 121.5, 0))}, {0, 0, 0, 0}},
        // The second file goes on where the first stopped, a minute later.
        {"TwoRecordingsOfOneDrive", {North(60), North(60, 60)}, {1.190, 120000, 36, 35.7}},
    };
}

class TripFiguresOfAGroup : public ::testing::TestWithParam<TripCase> {
protected:
    void SetUp() override { UseTimeZone("Asia/Taipei"); }
};

TEST_P(TripFiguresOfAGroup, FromTheFixes)
{
    const TripCase& c = GetParam();
    TempFolder card;
    WriteMinuteRecordings(card.Path(), c.recordings);
    CRecordingLibrary library;
    library.Attach({});
    ASSERT_EQ(library.Load(card.Path(), ""), 1);
    ASSERT_EQ(library.Groups().size(), 1u);

    const RecordingGroup& g = library.Groups()[0];
    const TripFigures f = GroupTripFigures(library.Files(), g.firstFile, g.fileCount);
    EXPECT_NEAR(f.distanceKm, c.expected.distanceKm, 1e-6);
    EXPECT_EQ(f.drivingMs, c.expected.drivingMs);
    EXPECT_EQ(f.topSpeedKmh, c.expected.topSpeedKmh);
    EXPECT_NEAR(f.averageSpeedKmh, c.expected.averageSpeedKmh, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TripFiguresOfAGroup, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
