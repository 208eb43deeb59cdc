#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include "library/CRecordingLibrary.h"
#include "library/GForceAxisSettings.h"
#include "library/GForceThresholdSettings.h"
#include "library/RecordingGForceEvents.h"
#include "settings/CIniFile.h"

#include <gtest/gtest.h>

#include <map>

using namespace fixtures;

namespace {

constexpr int kPerSecond = 10;

// A minute of quiet driving at ten samples a second: X and Y at rest,
// Z carrying gravity, with the few units of noise a real sensor shows.
// `shape` then sets the samples it names: {sample, {x, y, z}}.
std::vector<GSensorSample> Drive(const std::map<int, GSensorSample>& shape, GSensorSample rest = {0, 0, 90})
{
    std::vector<GSensorSample> samples;
    for (int i = 0; i < 60 * kPerSecond; ++i) {
        const auto noise = static_cast<std::int8_t>(i % 3 - 1);
        samples.push_back({static_cast<std::int8_t>(rest.x + noise), static_cast<std::int8_t>(rest.y - noise),
                           static_cast<std::int8_t>(rest.z + noise)});
    }
    for (const auto& [i, s] : shape)
        samples[static_cast<std::size_t>(i)] = s;
    return samples;
}

// Y through the given values from sample `from` on, X and Z at rest.
std::map<int, GSensorSample> Longitudinal(int from, std::vector<int> ys)
{
    std::map<int, GSensorSample> shape;
    for (std::size_t k = 0; k < ys.size(); ++k)
        shape[from + static_cast<int>(k)] = {0, static_cast<std::int8_t>(ys[k]), 90};
    return shape;
}

std::map<int, GSensorSample> Merge(std::map<int, GSensorSample> a, const std::map<int, GSensorSample>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

struct Expected {
    GForceEventKind kind;
    std::int64_t ms;
    double peakG;
};

struct EventCase {
    const char* name;
    std::vector<GSensorSample> samples;
    std::vector<Expected> events;
};

// Test names in failure messages instead of the bytes of the case.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

std::vector<EventCase> Cases()
{
    using K = GForceEventKind;
    return {
        {"QuietDrive", Drive({}), {}},
        {"HarshBrakingAtItsPeak", Drive(Longitudinal(200, {-20, -38, -45, -52, -45, -38, -20})),
         {{K::HarshBraking, 20300, -52 / 90.0}}},
        {"BrakingJustBelowTheThresholdIsNoEvent", Drive(Longitudinal(200, {-35, -35, -35, -35, -35})), {}},
        {"HarshAcceleration", Drive(Longitudinal(100, {30, 33, 30})), {{K::HarshAcceleration, 10100, 33 / 90.0}}},
        // One jolt of a tenth of a second through the chassis is a bump, not braking.
        {"ShortJoltIsABumpNotBraking", Drive({{300, {0, -60, 30}}}), {{K::Bump, 30000, -60 / 90.0}}},
        {"HardCorneringToTheLeft", Drive({{400, {-40, 0, 90}}, {401, {-45, 0, 90}}, {402, {-40, 0, 90}}}),
         {{K::HardCornering, 40100, -45 / 90.0}}},
        // A dip of 0.3 s between two brakings leaves one event; 1 s makes two.
        {"ShortDipIsOneEvent", Drive(Merge(Longitudinal(100, {-40, -40, -20, -20, -20, -50, -40}), {})),
         {{K::HarshBraking, 10500, -50 / 90.0}}},
        {"LongPauseIsTwoEvents",
         Drive(Merge(Longitudinal(100, {-40, -40}), Longitudinal(112, {-50, -40}))),
         {{K::HarshBraking, 10000, -40 / 90.0}, {K::HarshBraking, 11200, -50 / 90.0}}},
        // A tenth of a second of -1 g sideways or from behind: a knock or a
        // collision, too short for a manoeuvre.
        {"ShortJoltSidewaysIsAnImpact", Drive({{300, {-90, 0, 90}}}), {{K::Impact, 30000, -1.0}}},
        // Two jolts 0.4 s apart are two impacts, not one braking of 0.5 s.
        {"SeparateJoltsStaySeparate", Drive({{100, {0, -90, 90}}, {104, {0, -90, 90}}}),
         {{K::Impact, 10000, -1.0}, {K::Impact, 10400, -1.0}}},
        // The peak of a hard braking is part of it, no impact of its own.
        {"PeakOfABrakingIsNoImpact", Drive(Longitudinal(200, {-40, -85, -40})), {{K::HarshBraking, 20100, -85 / 90.0}}},
        // Resting at +1 g, the vertical axis can show only 37 units more:
        // an upward jolt to the end of the range is a bump.
        {"UpwardBumpToTheEndOfTheRange", Drive({{300, {0, 0, 127}}}), {{K::Bump, 30000, 37 / 90.0}}},
        // A camera tilted forward reads +20 on Y at rest: braking is measured
        // from there, and the tilt itself is no acceleration.
        {"TiltedCameraMeasuresFromItsRest", Drive(Longitudinal(200, {-20, -22, -20}), {0, 20, 90}),
         {{K::HarshBraking, 20100, -42 / 90.0}}},
    };
}

class GForceEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(GForceEvents, FoundInTheRecording)
{
    const EventCase& c = GetParam();
    TempFolder card;
    WriteRecording(card / "FILE0001.MOV", {.gsensor = c.samples, .gsensorRate = kPerSecond});
    CRecordingLibrary library;
    library.Attach({});
    ASSERT_EQ(library.Load(card.Path(), "FILE0001.MOV"), 1);

    const std::vector<PlacedGForceEvent> events = RecordingGForceEvents(library.Files()[0], GForceThresholds{});
    ASSERT_EQ(events.size(), c.events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GForceEventName(events[i].event.kind), GForceEventName(c.events[i].kind));
        EXPECT_EQ(events[i].event.ms, c.events[i].ms);
        EXPECT_NEAR(events[i].event.peakG, c.events[i].peakG, 1e-9);
        EXPECT_FALSE(events[i].position);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, GForceEvents, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The position is the GPS fix of the event's time, when it is on the route.
TEST(GForceEventPosition, TakenFromTheFixOfItsTime)
{
    std::vector<GpsSample> gps;
    for (int i = 0; i < 60; ++i)
        gps.push_back(FixAtDegrees(25.0 + i / 1000.0, 121.5));
    gps[40].flags = 0;
    TempFolder card;
    WriteRecording(card / "FILE0001.MOV",
                   {.gps = gps,
                    .gsensor = Drive(Merge(Longitudinal(205, {-45, -45, -45}), Longitudinal(405, {-45, -45, -45}))),
                    .gsensorRate = kPerSecond});
    CRecordingLibrary library;
    library.Attach({});
    ASSERT_EQ(library.Load(card.Path(), "FILE0001.MOV"), 1);
    const std::vector<PlacedGForceEvent> events = RecordingGForceEvents(library.Files()[0], GForceThresholds{});
    ASSERT_EQ(events.size(), 2u);
    ASSERT_TRUE(events[0].position);
    EXPECT_NEAR(events[0].position->latitude, 25.020, 1e-9);
    EXPECT_NEAR(events[0].position->longitude, 121.5, 1e-9);
    EXPECT_FALSE(events[1].position);
}

TEST(GForceThresholdSettings, ReadFromZelIni)
{
    TempFolder folder;
    const std::string path = folder / "Zel.ini";
    struct Row {
        const char* ini;
        GForceThresholds expected;
    };
    const Row rows[] = {
        {"[UI]\nLANGID=1033\n", {}},
        {"[Events]\nbraking_g=0.45\nACCELERATION_G= 0.25 \nCORNERING_G=0\nBUMP_G=1\nIMPACT_G=1.2\n",
         {0.45, 0.25, 0, 1, 1.2}},
        // Not numbers, negative, beyond what the sensor can measure: the default stays.
        {"[EVENTS]\nBRAKING_G=hard\nACCELERATION_G=-0.3\nCORNERING_G=5\nBUMP_G=0,6\nIMPACT_G=\n", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ini);
        WriteText(path, row.ini);
        EXPECT_EQ(ReadGForceThresholds(CIniFile(path)), row.expected);
    }
}

TEST(GForceAxisSettings, ReadFromZelIni)
{
    TempFolder folder;
    const std::string path = folder / "Zel.ini";
    struct Row {
        const char* ini;
        GForceAxes expected;
    };
    const Row rows[] = {
        {"[UI]\nLANGID=1033\n", {}},
        // A camera turned a quarter: Y across the car, X pointing backwards.
        {"[Events]\nlateral_axis=y\nLONGITUDINAL_AXIS=X\nLONGITUDINAL_SIGN=-1\n", {{1, 0, 2}, {1, -1, 1}}},
        {"[EVENTS]\nVERTICAL_SIGN=-1\n", {{0, 1, 2}, {1, 1, -1}}},
        // Two directions on one axis, no axis, not a sign: the defaults stay.
        {"[EVENTS]\nLATERAL_AXIS=X\nLONGITUDINAL_AXIS=X\nLATERAL_SIGN=2\nVERTICAL_SIGN=down\n", {}},
        {"[EVENTS]\nLATERAL_AXIS=W\nVERTICAL_AXIS=ZZ\nLONGITUDINAL_SIGN=\n", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ini);
        WriteText(path, row.ini);
        EXPECT_EQ(ReadGForceAxes(CIniFile(path)), row.expected);
    }
}

// The events are judged in the car's directions, whichever stored axis
// carries them.
TEST(GForceAxes, MapStoredAxesToTheCar)
{
    // X rises by half a g for 0.3 s: with X pointing backwards along the
    // car, that is braking; Y across it and Z upside down change nothing.
    const ::Telemetry t =
        DecodedTelemetry(Drive({{200, {45, 0, -90}}, {201, {45, 0, -90}}, {202, {45, 0, -90}}}, {0, 0, -90}), kPerSecond);
    GForceAxes turned;
    turned.stored = {1, 0, 2};
    turned.sign = {1, -1, -1};
    const std::vector<GForceEvent> events =
        FindGForceEvents(t.accelerations, kPerSecond, t.accelerationRangeG, GForceThresholds{}, turned);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, GForceEventKind::HarshBraking);
    EXPECT_NEAR(events[0].peakG, -0.5, 1e-9);
    const std::vector<GForceEvent> asBuilt =
        FindGForceEvents(t.accelerations, kPerSecond, t.accelerationRangeG, GForceThresholds{});
    ASSERT_EQ(asBuilt.size(), 1u);
    EXPECT_EQ(asBuilt[0].kind, GForceEventKind::HardCornering);
}

TEST(GForceThresholds, ZeroSwitchesAKindOff)
{
    const ::Telemetry t =
        DecodedTelemetry(Drive(Merge(Longitudinal(100, {-50, -50, -50}), {{300, {0, 0, 30}}})), kPerSecond);
    GForceThresholds noBraking;
    noBraking.brakingG = 0;
    const std::vector<GForceEvent> events = FindGForceEvents(t.accelerations, kPerSecond, t.accelerationRangeG, noBraking);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, GForceEventKind::Bump);
    EXPECT_TRUE(FindGForceEvents(t.accelerations, 0, t.accelerationRangeG, GForceThresholds{}).empty());
}

} // namespace
