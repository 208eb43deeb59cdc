#include "RecordingFakes.h"
#include "support/RecordingFixture.h"
#include "support/ParseFile.h"
#include "support/TempFolder.h"

#include "library/CRecordingLibrary.h"
#include "library/MapRoute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

using namespace fixtures;

namespace {

// 40 records at 10 per second; record i heads 2 * i degrees at i km/h.
std::vector<GpsSample> TenPerSecond()
{
    std::vector<GpsSample> records;
    for (int i = 0; i < 40; ++i)
        records.push_back(Fix(2503.5 + i / 100.0, 12130.0, i, 2 * i));
    return records;
}

class RecordingTelemetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTimeZone("Asia/Taipei");
        library.Attach(views.Views());
    }

    // Loads one recording and opens its telemetry, forgetting the calls so far.
    void Open(const Recording& r, const std::string& name = "FILE0001.MOV")
    {
        WriteRecording(card / name, r);
        ASSERT_EQ(library.Load(card.Path(), name), 1);
        ASSERT_EQ(library.SelectFile(0), 1);
        ASSERT_EQ(library.OpenTelemetry(0), 1);
        Forget();
    }

    void Forget()
    {
        views.instruments.calls.clear();
        views.map.calls.clear();
        views.map.moves.clear();
        views.curve.calls.clear();
    }

    TempFolder card;
    fakes::AllViews views;
    CRecordingLibrary library;
};

using Calls = std::vector<std::string>;

// Route points as "latitude,longitude", six decimals.
Calls Places(const std::vector<RoutePoint>& points)
{
    Calls places;
    char text[48];
    for (const RoutePoint& p : points) {
        std::snprintf(text, sizeof text, "%.6f,%.6f", p.latitude, p.longitude);
        places.emplace_back(text);
    }
    return places;
}

} // namespace

TEST_F(RecordingTelemetry, PlayingTimeSelectsTheRecordAtTheGpsRate)
{
    Open({.gps = TenPerSecond(), .gpsRate = 10});

    EXPECT_EQ(library.UpdateTelemetry(2750, true, true), 1);
    EXPECT_EQ(views.instruments.calls, (Calls{"heading 54", "speed valid 27"}));
    ASSERT_EQ(views.map.moves.size(), 1u);
    EXPECT_NEAR(views.map.moves[0].first, 25 + 3.77 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(views.map.moves[0].second, 121.5);

    // A hidden map is not moved; the indicator still shows the fix.
    Forget();
    EXPECT_EQ(library.UpdateTelemetry(3000, true, false), 1);
    EXPECT_TRUE(views.map.moves.empty());
    EXPECT_EQ(views.instruments.calls, (Calls{"heading 60", "speed valid 30"}));
}

TEST_F(RecordingTelemetry, TimesWithinTheShownRecordChangeNothingButTheCurve)
{
    Open({.gps = TenPerSecond(), .gpsRate = 10, .gsensor = {{1, 2, 3}}});
    library.UpdateTelemetry(2750, true, true);
    Forget();

    EXPECT_EQ(library.UpdateTelemetry(2799, true, true), 1);
    EXPECT_TRUE(views.instruments.calls.empty());
    EXPECT_TRUE(views.map.moves.empty());
    EXPECT_EQ(views.curve.calls, (Calls{"SetStopped 0", "Invalidate", "SetPosition 2799"}));

    // Record 0 is shown again every time: a stop resets the instruments.
    library.UpdateTelemetry(50, false, true);
    Forget();
    library.UpdateTelemetry(60, false, true);
    EXPECT_EQ(views.instruments.calls, (Calls{"heading 0", "speed valid 0"}));
    EXPECT_TRUE(views.curve.calls.empty());
}

TEST_F(RecordingTelemetry, RecordsWithoutAUsablePosition)
{
    std::vector<GpsSample> records = TenPerSecond();
    records[5].flags = 0;
    records[6].latitude = 20000.0;
    records[7].longitude = -std::numeric_limits<double>::infinity();
    Open({.gps = records, .gpsRate = 10});

    const struct {
        std::int64_t ms;
        Calls instruments;
    } cases[] = {
        {500, {"image 0", "speed none 0"}},      // no fix
        {600, {"heading 12", "speed valid 6"}},  // a fix off the globe
        {700, {"heading 14", "speed valid 7"}},  // a damaged coordinate
        {4000, {"image 0", "speed none 0"}},     // past the last record
        {-200, {"image 0", "speed none 0"}},
    };
    for (const auto& c : cases) {
        Forget();
        EXPECT_EQ(library.UpdateTelemetry(c.ms, true, true), 0) << c.ms;
        EXPECT_EQ(views.instruments.calls, c.instruments) << c.ms;
        EXPECT_TRUE(views.map.moves.empty()) << c.ms;
        // Reported again within the same record, the indicator keeps its state.
        EXPECT_EQ(library.UpdateTelemetry(c.ms + 50, true, true), 0) << c.ms;
    }
}

TEST_F(RecordingTelemetry, ARecordIsShownAgainAfterAnotherOrAfterOpening)
{
    std::vector<GpsSample> records = TenPerSecond();
    records[28].flags = 0;
    Open({.gps = records, .gpsRate = 10});
    library.UpdateTelemetry(2750, true, true);
    library.UpdateTelemetry(2850, true, true);  // grey rose
    Forget();
    EXPECT_EQ(library.UpdateTelemetry(2750, true, true), 1);
    EXPECT_EQ(views.instruments.calls, (Calls{"heading 54", "speed valid 27"}));

    // Another recording's record 27 is another place.
    std::vector<GpsSample> other = TenPerSecond();
    other[27].heading = 90;
    WriteRecording(card / "FILE0002.MOV", {.date = At(10, 1, 0), .gps = other, .gpsRate = 10});
    library.Load(card.Path(), "");
    library.OpenTelemetry(1);
    Forget();
    EXPECT_EQ(library.UpdateTelemetry(2750, true, true), 1);
    EXPECT_EQ(views.instruments.calls, (Calls{"heading 180", "speed valid 27"}));
}

TEST_F(RecordingTelemetry, OpeningDrawsTheWholeRouteAndFeedsTheCurves)
{
    std::vector<GpsSample> records = {Fix(2503.5, 12130.0), Fix(2503.5, 12130.0), Fix(2503.55, 12130.05)};
    records[1].flags = 0;
    std::vector<GSensorSample> samples(1800, GSensorSample{1, -1, 90});
    WriteRecording(card / "FILE0001.MOV", {.gps = records, .gsensor = samples});
    library.Load(card.Path(), "");
    Forget();

    EXPECT_EQ(library.OpenTelemetry(0), 1);

    EXPECT_EQ(views.map.calls, (Calls{"ClearRoutes", "ShowPlannedRoute"}));
    EXPECT_EQ(Places(views.map.planned), (Calls{"25.058333,121.500000", "25.059167,121.500833"}));
    EXPECT_EQ(views.curve.calls, (Calls{"ClearSamples", "ClearSamples", "AppendSamples 1800", "RecalcWindow",
                                        "SetSampleRate", "RecalcWindow", "SetTimeScale 0.010000", "RecalcWindow",
                                        "SetWindowMode 2"}));
    // Without a stated rate the samples spread over the duration: 1800 in 60 s.
    EXPECT_DOUBLE_EQ(views.curve.sampleRate, 0.03);
    EXPECT_EQ(library.CurrentTelemetry().fixes.size(), 3u);
    EXPECT_EQ(library.GpsRatePerSecond(), 1.0);
    EXPECT_EQ(library.CurrentFile(), 0);
}

TEST_F(RecordingTelemetry, ARecordingWithoutGSensorDataSaysSo)
{
    WriteRecording(card / "FILE0001.MOV", {.gps = TenPerSecond()});
    library.Load(card.Path(), "");
    Forget();
    EXPECT_EQ(library.OpenTelemetry(0), 1);
    EXPECT_EQ(views.curve.calls, (Calls{"ClearSamples", "ShowNoSensorData"}));
}

TEST_F(RecordingTelemetry, ALongRouteIsDrawnWithAScreensWorthOfPointsInItsShape)
{
    // An hour at 30 records a second: 50,000 records north, then 50,000 east.
    std::vector<GpsSample> records;
    for (int i = 0; i <= 100000; ++i)
        records.push_back(i <= 50000 ? Fix(2500.0 + i * 0.0001, 12100.0) : Fix(2505.0, 12100.0 + (i - 50000) * 0.0001));
    WriteRecording(card / "FILE0001.MOV", {.durationMs = 3'600'000, .gps = records, .gpsRate = 30});
    library.Load(card.Path(), "");
    Forget();

    ASSERT_EQ(library.OpenTelemetry(0), 1);
    ASSERT_EQ(library.CurrentTelemetry().fixes.size(), records.size());

    const Calls route = Places(views.map.planned);
    ASSERT_GE(route.size(), 3u);
    EXPECT_LE(route.size(), kMaxRoutePoints);
    EXPECT_EQ(route.front(), "25.000000,121.000000");
    EXPECT_NE(std::find(route.begin(), route.end(), "25.083333,121.000000"), route.end()) << "the corner";
    EXPECT_EQ(route.back(), "25.083333,121.083333");

    // Half way, the driven route has reached the corner and no further.
    library.DrawDrivenRoute(50001 * 1000 / 30 + 1);
    const Calls driven = Places(views.map.driven);
    EXPECT_LE(driven.size(), route.size());
    ASSERT_FALSE(driven.empty());
    EXPECT_EQ(driven.back(), "25.083333,121.000000");
}

TEST_F(RecordingTelemetry, RecordingWithoutGps)
{
    Open({.gsensor = {{1, 2, 3}}, .gsensorRate = 25});
    library.OpenTelemetry(0);
    EXPECT_EQ(views.map.calls, (Calls{"ClearRoutes", "ShowPlannedRoute"}));
    EXPECT_TRUE(views.map.planned.empty());
    EXPECT_DOUBLE_EQ(views.curve.sampleRate, 0.025);

    Forget();
    EXPECT_EQ(library.UpdateTelemetry(1000, true, true), 0);
    EXPECT_EQ(views.instruments.calls, (Calls{"image 0", "speed none 0"}));
}

TEST_F(RecordingTelemetry, APayloadCutShort)
{
    struct Case {
        const char* what;
        bool parsedAfterTheCut;
        int opened;
        std::size_t gsensorSamples;
    } cases[] = {
        // A power loss cuts the last box short: the rest is shown.
        {"cut before the parse", true, 1, 2},
        // The file changed after its parse saw it whole: its telemetry is unknown.
        {"cut after the parse", false, 0, 0},
    };
    // The GPS box comes last; the cut leaves 40 of its 1280 payload bytes.
    const Bytes bytes = MovBytes({Ftyp(), Moov({VideoTrak(1000, 60000, 1920, 1080)}),
                                  GSensorBox(GSensorPayload({{1, 2, 3}, {4, 5, 6}})), GpsBox(GpsPayload(TenPerSecond()))});
    const std::string path = card / "FILE0001.MOV";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, bytes);
        if (!c.parsedAfterTheCut) {
            ASSERT_EQ(library.Load(card.Path(), "FILE0001.MOV"), 1);
        }
        std::filesystem::resize_file(path, bytes.size() - 1240);
        if (c.parsedAfterTheCut) {
            ASSERT_EQ(library.Load(card.Path(), "FILE0001.MOV"), 1);
        }
        ASSERT_EQ(library.Files().size(), 1u);
        Forget();

        EXPECT_EQ(library.OpenTelemetry(0), c.opened);

        EXPECT_TRUE(library.CurrentTelemetry().fixes.empty());
        EXPECT_EQ(library.CurrentTelemetry().accelerations.size(), c.gsensorSamples);
        ASSERT_FALSE(views.map.calls.empty());
        EXPECT_EQ(views.map.calls.front(), "ClearRoutes");
        EXPECT_TRUE(views.map.planned.empty());
        EXPECT_EQ(library.UpdateTelemetry(0, true, true), 0);
    }
}

TEST_F(RecordingTelemetry, OpeningFailures)
{
    Open({.gps = TenPerSecond()});
    EXPECT_EQ(library.OpenTelemetry(1), 0);
    EXPECT_EQ(library.OpenTelemetry(-1), 0);
    EXPECT_EQ(library.CurrentTelemetry().fixes.size(), 40u);

    std::filesystem::remove(card / "FILE0001.MOV");
    EXPECT_EQ(library.OpenTelemetry(0), 0);
    EXPECT_TRUE(library.CurrentTelemetry().fixes.empty());
    EXPECT_EQ(library.UpdateTelemetry(1000, true, true), 0);
}

TEST_F(RecordingTelemetry, DrivenRouteRunsUpToThePlayingTime)
{
    std::vector<GpsSample> records = TenPerSecond();
    records[1].flags = 0;
    Open({.gps = records, .gpsRate = 10});

    EXPECT_EQ(library.DrawDrivenRoute(350), 1);
    EXPECT_EQ(views.map.calls, (Calls{"ShowDrivenRoute"}));
    EXPECT_EQ(Places(views.map.driven), (Calls{"25.058333,121.500000", "25.058667,121.500000"}));

    library.DrawDrivenRoute(3'600'000);
    EXPECT_EQ(views.map.driven.size(), 39u);
}

TEST_F(RecordingTelemetry, CurrentPictureSize)
{
    int width = 0;
    int height = 0;
    EXPECT_EQ(library.CurrentPictureSize(&width, &height), 0);
    Open({.width = 1280, .height = 720});
    EXPECT_EQ(library.CurrentPictureSize(&width, nullptr), 1);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(library.CurrentPictureSize(nullptr, &height), 1);
    EXPECT_EQ(height, 720);
}

TEST_F(RecordingTelemetry, APayloadBeyondWhatTheRecordingCanHoldIsReadOnlyThatFar)
{
    // Ten seconds at 10 records per second, but the boxes claim far more.
    const std::vector<GpsSample> gps(20000, Fix(2503.5, 12130.0, 50, 10));
    const std::vector<GSensorSample> gsensor(300000, GSensorSample{1, 2, 3});
    Open({.durationMs = 10000, .gps = gps, .gpsRate = 10, .gsensor = gsensor, .gsensorRate = 0});
    ASSERT_EQ(library.Files()[0].info.gpsSize, gps.size() * GpsSample::kSize);

    EXPECT_EQ(library.OpenTelemetry(0), 1);

    // Twice the recording and a minute more: 800 records at the stated rate;
    // without a stated rate, the fastest a camera writes (100 per second).
    const std::size_t plausibleRecords = 10 * (2 * 10 + 60);
    EXPECT_EQ(library.CurrentTelemetry().fixes.size(), plausibleRecords);
    EXPECT_EQ(library.CurrentTelemetry().accelerations.size(), 100u * (2 * 10 + 60));
    EXPECT_EQ(views.map.planned.size(), plausibleRecords);
}
