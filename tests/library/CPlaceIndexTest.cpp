#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include "library/CPlaceIndex.h"
#include "library/CRecordingLibrary.h"
#include "media/GeoDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace fixtures;

namespace {

constexpr double kLatitude = 25.0;
constexpr double kLongitude = 121.5;

double NorthOf(double latitude, double metres) { return latitude + metres / kMetersPerDegreeLatitude; }

double EastOf(double latitude, double longitude, double metres)
{
    const double east = longitude + metres / (kMetersPerDegreeLatitude * std::cos(latitude * 3.14159265358979 / 180));
    return east > 180 ? east - 360 : east;
}

// Record i at x(i) metres east of the place and `north` metres north of it;
// records for which noFix(i) holds have their fix flag cleared.
std::vector<GpsSample> Track(int count, const std::function<double(int)>& x, double north,
                             const std::function<bool(int)>& noFix = [](int) { return false; },
                             double latitude = kLatitude, double longitude = kLongitude)
{
    std::vector<GpsSample> records;
    for (int i = 0; i < count; ++i) {
        const double lat = NorthOf(latitude, north);
        GpsSample s = FixAtDegrees(lat, EastOf(lat, longitude, x(i)));
        if (noFix(i))
            s.flags = 0;
        records.push_back(s);
    }
    return records;
}

std::vector<GpsSample> WithStrayFix(std::vector<GpsSample> records, int at)
{
    records[static_cast<std::size_t>(at)] = FixAtDegrees(NorthOf(kLatitude, 1000), kLongitude);
    return records;
}

// Driving east at 10 m a second, passing the place at second `at`.
std::function<double(int)> EastAt10(int at) { return [at](int i) { return 10.0 * (i - at); }; }

struct Expected {
    int file;
    std::int64_t ms;
    double distanceM;
};

struct SearchCase {
    const char* name;
    std::vector<std::vector<GpsSample>> recordings;  // one a minute from 10:00, 1 record a second
    double radiusM;
    std::vector<Expected> hits;
    double latitude = kLatitude;
    double longitude = kLongitude;
};

// Test names in failure messages instead of the bytes of the case.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// Driving north at 10 m a second, 8 m east of the place, passing it at second 30.
std::vector<GpsSample> NorthPast()
{
    std::vector<GpsSample> records;
    for (int i = 0; i < 60; ++i) {
        const double lat = NorthOf(kLatitude, 10.0 * (i - 30));
        records.push_back(FixAtDegrees(lat, EastOf(lat, kLongitude, 8)));
    }
    return records;
}

std::vector<SearchCase> Cases()
{
    // Out to 150 m east of the place and back again.
    const auto outAndBack = [](int i) { return i <= 30 ? -150.0 + 10 * i : 150.0 - 10 * (i - 30); };
    const auto standing = [](int) { return 0.0; };
    const double antimeridianStart = -179.999 - 40 * 10 / (kMetersPerDegreeLatitude * std::cos(10 * 3.14159265358979 / 180)) + 360;
    return {
        {"PassWithinTheRadius", {Track(60, EastAt10(30), 20)}, 50, {{0, 30000, 20}}},
        {"PassOutsideTheRadius", {Track(60, EastAt10(30), 80)}, 50, {}},
        {"RadiusSetWiderFindsIt", {Track(60, EastAt10(30), 80)}, 100, {{0, 30000, 80}}},
        {"DrivingNorthPastThePlace", {NorthPast()}, 50, {{0, 30000, 8}}},
        {"TwoPassesOfTheSamePlace", {Track(60, outAndBack, 10)}, 50, {{0, 15000, 10}, {0, 45000, 10}}},
        // The records closest to the place have no fix: the nearest fix of
        // the pass stands for it, and the short gap does not split the pass.
        {"ShortGapWithoutAFix", {Track(60, EastAt10(30), 0, [](int i) { return i == 30 || i == 31; })}, 50,
         {{0, 29000, 10}}},
        // Twenty seconds without a fix between two stays at the place: the
        // car may have gone and come back, so these are two passes.
        {"LongGapWithoutAFix", {Track(40, standing, 5, [](int i) { return i >= 10 && i < 30; })}, 50,
         {{0, 0, 5}, {0, 30000, 5}}},
        // A fix a kilometre off the road two seconds before the place is a
        // receiver glitch: the pass goes on through it.
        {"OneStrayFixDoesNotSplitThePass", {WithStrayFix(Track(60, EastAt10(30), 5), 28)}, 50, {{0, 30000, 5}}},
        // Recordings of one drive follow each other: a pass across the end of
        // one is one hit, in the recording where it came nearest.
        {"PassAcrossRecordingsNearestInTheSecond", {Track(60, EastAt10(62), 5), Track(60, EastAt10(2), 5)}, 50,
         {{1, 2000, 5}}},
        {"PassAcrossRecordingsNearestInTheFirst", {Track(60, EastAt10(59), 5), Track(60, EastAt10(-1), 5)}, 50,
         {{0, 59000, 5}}},
        {"RecordingsSortedByTime", {Track(60, EastAt10(30), 5), Track(60, EastAt10(10), 15)}, 50,
         {{0, 30000, 5}, {1, 10000, 15}}},
        // Driving east across 180 degrees; the place lies on the far side.
        {"TrackAcrossTheAntimeridian",
         {Track(80, [](int i) { return 10.0 * i; }, 0, [](int) { return false; }, 10.0, antimeridianStart)}, 50,
         {{0, 40000, 15}}, NorthOf(10.0, 15), -179.999},
    };
}

class PlaceSearch : public ::testing::TestWithParam<SearchCase> {
protected:
    void SetUp() override { UseTimeZone("Asia/Taipei"); }
};

TEST_P(PlaceSearch, FindsEachPassAtItsClosestFix)
{
    const SearchCase& c = GetParam();
    TempFolder card;
    WriteMinuteRecordings(card.Path(), c.recordings);
    CRecordingLibrary library;
    library.Attach({});
    ASSERT_EQ(library.Load(card.Path(), ""), 1);
    ASSERT_EQ(library.Files().size(), c.recordings.size());

    CPlaceIndex index;
    index.Build(library.Files());
    const std::vector<PlaceHit> hits = index.Near(c.latitude, c.longitude, c.radiusM);
    ASSERT_EQ(hits.size(), c.hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].file, c.hits[i].file);
        EXPECT_EQ(hits[i].ms, c.hits[i].ms);
        EXPECT_NEAR(hits[i].distanceM, c.hits[i].distanceM, 0.5);
        EXPECT_EQ(hits[i].startTime, library.Files()[static_cast<std::size_t>(hits[i].file)].info.startTime);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, PlaceSearch, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PlaceIndex, SearchWithinAGroupSeesOnlyItsFiles)
{
    CPlaceIndex index;
    for (int i = 0; i < 3; ++i) {
        index.Add(DecodedFixes(Track(60, EastAt10(20 + i), 5)), 1000 + 60 * i);
    }
    const std::vector<PlaceHit> hits = index.Near(kLatitude, kLongitude, 50, 1, 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].file, 1);
    EXPECT_EQ(hits[0].ms, 21000);
    EXPECT_TRUE(index.Near(kLatitude, kLongitude, 50, 3, 5).empty());
}

// Ten records a second: fixes keep their tenths of a second, and positions
// off the globe (which the camera's own range test lets through) never
// become fixes.
TEST(PlaceIndex, KeepsFixTimesAndSkipsPositionsOffTheGlobe)
{
    std::vector<GpsSample> records = Track(50, [](int i) { return 1.0 * (i - 25); }, 0);
    records[3] = Fix(2500.0, 19000.0);   // 190 degrees east
    records[4] = Fix(-9500.0, 12130.0);  // 95 degrees south
    CPlaceIndex index;
    index.Add(DecodedFixes(records, 10), 0);
    EXPECT_EQ(index.FixCount(), 48u);
    EXPECT_EQ(index.Fixes(0)[3].ms, 500u);
    const std::vector<PlaceHit> hits = index.Near(kLatitude, kLongitude, 50);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].ms, 2500);
}

TEST(GeoDistance, HaversineAgreesWithKnownDistances)
{
    // One minute of arc along a meridian is one nautical mile of this radius.
    EXPECT_NEAR(HaversineMeters(0, 0, 1.0 / 60, 0), kEarthRadiusM * 3.14159265358979 / 180 / 60, 1e-6);
    // Across the antimeridian the short way: 0.002 degrees on the equator.
    EXPECT_NEAR(HaversineMeters(0, 179.999, 0, -179.999), 222.39, 0.01);
    EXPECT_NEAR(HaversineMeters(51.5074, -0.1278, 48.8566, 2.3522), 343'500, 500);  // London to Paris
}

} // namespace
