/*
 * Loads a temporary card of four recordings into a CRecordingLibrary that forms two groups, then
 * drives a CDriveExplorer attached to a fake map and a curve that records its event marks. The
 * tests check what the explorer sends to the map when the playing file changes. They also check
 * how it steps between g-force events, how route points and card moments become file moments, and
 * that it rebuilds its data after the library is reset and reloaded. The event times come from
 * G-sensor samples at ten a second, so sample n lies at n × 100 ms into its file.
 */
#include "RecordingFakes.h"
#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include "library/CDriveExplorer.h"
#include "library/CRecordingLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace fixtures;

namespace {

class MarkedCurve : public fakes::Curve {
public:
    // Keeps the millisecond positions the explorer marks on the curve, so tests can compare them.
    void SetEventMarks(const std::vector<int>& ms) override { marks = ms; }
    std::vector<int> marks;
};

// Quiet samples, ten a second, with a hard stop or a jolt where asked.
std::vector<GSensorSample> Samples(std::initializer_list<int> brakingAt, std::initializer_list<int> bumpsAt = {})
{
    // 600 samples at ten a second fill one minute, the length of each recording here.
    std::vector<GSensorSample> samples(600, GSensorSample{0, 0, 90});
    // Three samples in a row with y at -45 make one harsh-braking event starting at sample `at`.
    // For example, sample 200 lies at 20000 ms.
    for (const int at : brakingAt)
        for (int k = 0; k < 3; ++k)
            samples[static_cast<std::size_t>(at + k)].y = -45;
    // A single sample with z at 20 is the jolt; sample 50 lies at 5000 ms.
    for (const int at : bumpsAt)
        samples[static_cast<std::size_t>(at)].z = 20;
    return samples;
}

std::vector<GpsSample> Road(double latitude)
{
    std::vector<GpsSample> records;
    // Sixty fixes, one a second, each 0.0001 degrees north of the one before, all at longitude
    // 121.5.
    for (int i = 0; i < 60; ++i)
        records.push_back(FixAtDegrees(latitude + i / 10000.0, 121.5, 40));
    return records;
}

// One drive of three minutes (events at 0:20, 2:05 and 2:40) and a
// recording an hour later with one more.
class DriveExplorer : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTimeZone("Asia/Taipei");
        // The first three recordings follow each other a minute apart and form one group; the
        // fourth, an hour later, forms the second. The third recording has no GPS.
        const Recording recordings[] = {
            {.date = At(10, 0, 0), .gps = Road(25.0), .gsensor = Samples({200}), .gsensorRate = 10},
            {.date = At(10, 1, 0), .gps = Road(25.006), .gsensor = Samples({}), .gsensorRate = 10},
            {.date = At(10, 2, 0), .gps = {}, .gsensor = Samples({400}, {50}), .gsensorRate = 10},
            {.date = At(11, 0, 0), .gps = Road(25.1), .gsensor = Samples({100}), .gsensorRate = 10},
        };
        for (std::size_t i = 0; i < std::size(recordings); ++i) {
            char name[32];
            // Gives FILE0001.MOV to FILE0004.MOV, which become file indexes 0 to 3 once sorted by
            // start time.
            std::snprintf(name, sizeof name, "FILE%04zu.MOV", i + 1);
            WriteRecording(card / name, recordings[i]);
        }
        library.Attach({});
        ASSERT_EQ(library.Load(card.Path(), ""), 1);
        ASSERT_EQ(library.Groups().size(), 2u);
        // The map and curve are members declared after the explorer, so they are attached here
        // rather than at construction.
        drive.Attach(&map, &curve);
    }

    TempFolder card;
    CRecordingLibrary library;
    CDriveExplorer drive{library};
    fakes::Map map;
    MarkedCurve curve;
};

TEST_F(DriveExplorer, DrawsTheGroupOnceAndMarksThePlayingFile)
{
    using Calls = std::vector<std::string>;
    ASSERT_EQ(library.SelectFile(0), 1);
    drive.ShowCurrentFile();
    // The first show of a group draws its whole drive, then the event marks, then the playing
    // file, in that order.
    EXPECT_EQ(map.calls, (Calls{"ShowDrive", "ShowEventMarks", "MarkPlayingFile"}));
    EXPECT_EQ(map.card, drive.Card());
    // Point i of a file's route is its fix i, a ten-thousandth of a degree
    // north of the one before.
    const struct {
        int file;
        std::size_t points;
        double firstLatitude;
    } routes[] = {{0, 60, 25.0}, {1, 60, 25.006}, {2, 0, 0}};
    ASSERT_EQ(map.routes.size(), std::size(routes));
    for (std::size_t i = 0; i < std::size(routes); ++i) {
        SCOPED_TRACE(i);
        const FileRoute& shown = map.routes[i];
        EXPECT_EQ(shown.file, routes[i].file);
        ASSERT_EQ(shown.points.size(), routes[i].points);
        if (shown.points.empty())
            continue;
        EXPECT_NEAR(shown.points[0].latitude, routes[i].firstLatitude, 1e-7);
        EXPECT_NEAR(shown.points[1].latitude, routes[i].firstLatitude + 0.0001, 1e-7);
        EXPECT_NEAR(shown.points[1].longitude, 121.5, 1e-7);
    }
    // The events of the third file have no position: only the first is marked.
    ASSERT_EQ(map.eventMarks.size(), 1u);
    // The braking at sample 200 of file 0 is 20 s in, at fix 20: 25.0 + 20 × 0.0001 = 25.002.
    EXPECT_NEAR(map.eventMarks[0].position.latitude, 25.002, 1e-7);
    EXPECT_NEAR(map.eventMarks[0].position.longitude, 121.5, 1e-7);
    EXPECT_EQ(map.eventMarks[0].kind, GForceEventKind::HarshBraking);
    EXPECT_EQ(map.playingFile, 0);
    EXPECT_EQ(curve.marks, std::vector<int>{20000});

    map.calls.clear();
    ASSERT_EQ(library.SelectFile(2), 1);
    drive.ShowCurrentFile();
    // Another file of the same group only moves the playing mark; the drive is not redrawn.
    EXPECT_EQ(map.calls, Calls{"MarkPlayingFile"});
    EXPECT_EQ(map.playingFile, 2);
    // The curve shows only the playing file's events: the jolt at sample 50 and the braking at
    // sample 400.
    EXPECT_EQ(curve.marks, (std::vector<int>{5000, 40000}));

    map.calls.clear();
    ASSERT_EQ(library.SelectFile(3), 1);
    drive.ShowCurrentFile();
    // File 3 belongs to the other group, so the drive is redrawn with its own single route.
    EXPECT_EQ(map.calls, (Calls{"ShowDrive", "ShowEventMarks", "MarkPlayingFile"}));
    ASSERT_EQ(map.routes.size(), 1u);
    EXPECT_EQ(map.routes[0].file, 3);
}

TEST_F(DriveExplorer, StepsThroughTheEventsOfTheGroup)
{
    struct Step {
        FileMoment from;
        bool forward;
        std::optional<FileMoment> to;
    };
    // Each jump lands three seconds before its event.
    const Step steps[] = {
        {{0, 0}, true, FileMoment{0, 17000}},
        {{0, 17000}, true, FileMoment{2, 2000}},
        {{1, 59000}, true, FileMoment{2, 2000}},
        {{2, 2000}, true, FileMoment{2, 37000}},
        {{2, 37000}, true, std::nullopt},  // the next group's event is another drive
        {{2, 37000}, false, FileMoment{2, 2000}},
        {{1, 30000}, false, FileMoment{0, 17000}},
        {{0, 17500}, false, std::nullopt},
        {{3, 0}, true, FileMoment{3, 7000}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.from.file) + " " + std::to_string(s.from.ms) + (s.forward ? " next" : " previous"));
        EXPECT_EQ(drive.StepEvent(s.from.file, s.from.ms, s.forward), s.to);
    }
}

TEST_F(DriveExplorer, RoutePlacesGiveTheirMoment)
{
    const int shown = drive.Card();
    struct Case {
        int file;
        int point;
        double fraction;
        std::optional<FileMoment> moment;
    };
    // Point 30 of file 1 is 30000 ms, and a fraction of 0.25 of the second to the next fix adds
    // 250 ms. Point 60 is past the last fix, file 2 has no route, and file -1 does not exist.
    const Case cases[] = {
        {1, 30, 0, FileMoment{1, 30000}},
        {1, 30, 0.25, FileMoment{1, 30250}},
        {1, 59, 0.5, FileMoment{1, 59000}},  // the last fix has no line after it
        {1, 60, 0, std::nullopt},
        {2, 0, 0, std::nullopt},
        {-1, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.file) + " " + std::to_string(c.point) + " " + std::to_string(c.fraction));
        EXPECT_EQ(drive.RoutePointMoment(shown, c.file, c.point, c.fraction), c.moment);
    }
}

// The place index keeps a fix's record number: across records without a fix
// the time runs on by the records, not by the fixes.
TEST_F(DriveExplorer, PlaceBetweenFixesAcrossAGapTakesTheTimeBetweenThem)
{
    std::vector<GpsSample> gps = Road(25.0);
    for (std::size_t i = 10; i < 20; ++i)
        gps[i].flags = 0;
    TempFolder other;
    WriteRecording(other / "FILE0001.MOV", {.date = At(10, 0, 0), .gps = gps});
    library.Reset();
    ASSERT_EQ(library.Load(other.Path(), ""), 1);
    // Halfway across the eleven seconds from record 9 to record 20 gives 9000 + 5500 = 14500 ms.
    EXPECT_EQ(drive.RoutePointMoment(drive.Card(), 0, 9, 0.5), (FileMoment{0, 14500}));
}

// What the map drew or listed for an earlier card never plays a recording
// of the one loaded now, even where the same file index exists.
TEST_F(DriveExplorer, MomentsOfAnotherCardAreRefused)
{
    const int before = drive.Card();
    // The moment is accepted on the card it came from while that card holds the file; file 4 does
    // not exist.
    EXPECT_EQ(drive.CardMoment(before, 3, 5000), (FileMoment{3, 5000}));
    EXPECT_EQ(drive.CardMoment(before, 4, 5000), std::nullopt);

    library.Reset();
    // Loading only FILE0004.MOV gives a single file at index 0 and a new card number.
    ASSERT_EQ(library.Load(card.Path(), "FILE0004.MOV"), 1);
    EXPECT_NE(drive.Card(), before);
    // The old card number is refused even though a file 0 exists on the new card.
    EXPECT_EQ(drive.CardMoment(before, 0, 5000), std::nullopt);
    EXPECT_EQ(drive.RoutePointMoment(before, 0, 5, 0), std::nullopt);
    EXPECT_EQ(drive.CardMoment(drive.Card(), 0, 5000), (FileMoment{0, 5000}));
    EXPECT_EQ(drive.RoutePointMoment(drive.Card(), 0, 5, 0), (FileMoment{0, 5000}));
}

TEST_F(DriveExplorer, ForgetsTheCardWhenTheLibraryChanges)
{
    // 180 fixes come from 60 in each of the three files with GPS. Group 0 spans 119 steps of
    // 0.0001 degrees, counting the step across the file boundary. That is 0.0119 degrees, about
    // 1.323 km.
    EXPECT_EQ(drive.Index().FixCount(), 180u);
    EXPECT_NEAR(drive.GroupFigures(0).distanceKm, 1.323, 0.01);
    library.Reset();
    ASSERT_EQ(library.Load(card.Path(), "FILE0004.MOV"), 1);
    EXPECT_EQ(drive.Index().FixCount(), 60u);
    // The single remaining file has 59 steps, 0.0059 degrees, about 0.656 km.
    EXPECT_NEAR(drive.GroupFigures(0).distanceKm, 0.656, 0.01);
    ASSERT_EQ(library.SelectFile(0), 1);
    drive.ShowCurrentFile();
    ASSERT_FALSE(map.calls.empty());
    EXPECT_EQ(map.calls.front(), "ShowDrive");
    EXPECT_EQ(map.card, drive.Card());
    // Its braking at sample 100 lies at 10000 ms.
    EXPECT_EQ(curve.marks, std::vector<int>{10000});
}

} // namespace
