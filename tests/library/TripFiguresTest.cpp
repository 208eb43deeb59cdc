#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include "library/CRecordingLibrary.h"
#include "media/GeoDistance.h"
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
    std::vector<std::vector<GpsSample>> recordings;  // one group
    TripFigures expected;
    std::vector<int> startSeconds = {};  // after 10:00; a minute apart when empty
};

// Test names in failure messages instead of the bytes of the case.
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

void WriteRecordings(const TempFolder& card, const TripCase& c)
{
    if (c.startSeconds.empty())
        return WriteMinuteRecordings(card.Path(), c.recordings);
    for (std::size_t i = 0; i < c.recordings.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "FILE%04zu.MOV", i + 1);
        const int start = c.startSeconds[i];
        WriteRecording(card / name, {.date = At(10, start / 60, start % 60), .gps = c.recordings[i]});
    }
}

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
    // A parked car: the receiver's fixes wander 4 m to and fro at 0 km/h.
    std::vector<GpsSample> parked;
    for (int i = 0; i < 60; ++i)
        parked.push_back(FixAtDegrees(25.0 + (i % 2 ? 4 : 0) / kMetersPerDegreeLatitude, 121.5, 0));
    // 60 records make 59 steps of one second and 10 m.
    return {
        {"SteadyDrive", {North(60)}, {0.590, 59000, 36, 36}},
        // 40 s through a tunnel across the two recordings: the straight road
        // counts, in the time it took.
        {"TunnelWithoutAFix", {North(60, 0, noFix(40, 60)), North(60, 60, noFix(0, 20))}, {1.190, 119000, 36, 36}},
        // A minute without a fix in which the car moved 10 m: it stood.
        {"StopWithoutAFix", {North(60, 0, noFix(30, 60)), North(60, 0, noFix(0, 30))}, {0.580, 58000, 36, 36}},
        {"ImpossibleJumpInTheMiddle", {North(60, 0, teleported(30))}, {0.590, 59000, 36, 36}},
        // The very first fix is the glitch: the drive starts from the second.
        {"ImpossibleJumpAtTheStart", {North(60, 0, teleported(0))}, {0.580, 58000, 36, 36}},
        {"SpeedNoCarReaches", {North(60, 0, [](int i, GpsSample& s) { s.speed = i == 10 ? 999 : 36; })},
         {0.590, 59000, 36, 36}},
        {"ParkedWithWanderingFixes", {parked}, {0, 0, 0, 0}},
        // The second file goes on where the first stopped, a minute later.
        {"TwoRecordingsOfOneDrive", {North(60), North(60, 60)}, {1.190, 119000, 36, 36}},
        // The second starts two seconds before the first ends: those two
        // seconds of road count once, 117 s and 1.17 km in all.
        {"OverlappingRecordings", {North(60), North(60, 58)}, {1.170, 117000, 36, 36}, {0, 58}},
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
    WriteRecordings(card, c);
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
