/*
 * Each test writes a synthetic recording of GPS and g-sensor samples into a temporary folder with
 * WriteRecording. It then parses the recording with the parser ParserForName returns for the file
 * name, so that VideoFileInfo gets the payload offsets, and hands the path and that info to
 * ReadTelemetry. The checks cover the conversion of degree-minute positions, local clock times and
 * sensor counts, and the millisecond each record is placed at for a stated rate. They also cover
 * the problem reported when a payload lies past the end, when the file was cut after parsing, or
 * when the file is gone.
 */
#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include "media/ReadTelemetry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace fixtures;

namespace {

struct Decoded {
    VideoFileInfo info;
    ::Telemetry telemetry;
};

// Parsing must come first, because ReadTelemetry takes its payload offsets from the info that the
// parser fills. EXPECT_EQ is used because gtest's fatal assertions only work in functions
// returning void, so a failed parse is reported and decoding still runs.
Decoded WriteAndDecode(const TempFolder& folder, const std::string& name, const Recording& r)
{
    const std::string path = folder / name;
    WriteRecording(path, r);
    Decoded d;
    auto parser = ParserForName(name);
    // The parser writes into d.info, which lives until d is returned by value.
    parser->SetInfoTarget(&d.info);
    EXPECT_EQ(parser->Parse(path), 0);
    d.telemetry = ReadTelemetry(path, d.info);
    return d;
}

} // namespace

TEST(ZelTelemetry, RecordsBecomeFixesInDegreesKmhAndUtc)
{
    // Taipei has no daylight saving: 10:00:07 local is 02:00:07 UTC.
    UseTimeZone("Asia/Taipei");
    const std::int64_t utc = 1336269607000;  // 2012-05-06 02:00:07 UTC
    TempFolder folder;
    // Both containers carry the same samples and must decode alike; they share the folder, and
    // each writes under its own name.
    for (const char* name : {"FILE0001.MOV", "FILE0001.AVI"}) {
        SCOPED_TRACE(name);
        // Only the first sample is dated, so only its utcMs is checked; the second fix at 0,0 just
        // gives the series two records.
        const Decoded d = WriteAndDecode(folder, name,
                                         {.gps = {Dated(Fix(2503.5, -12130.75, 88, 90), 2012, 5, 6, 10, 0, 7), Fix(0, 0)}});
        ASSERT_EQ(d.telemetry.fixes.size(), 2u);
        const GpsFix& f = d.telemetry.fixes[0];
        EXPECT_TRUE(f.fix);
        // The first record opens the series at playing time 0, and the clock time is kept apart in
        // utcMs.
        EXPECT_EQ(f.timeMs, 0);
        EXPECT_EQ(f.utcMs, utc);
        // Positions are stored as degrees and minutes: 2503.5 is 25 degrees 3.5 minutes.
        EXPECT_DOUBLE_EQ(f.latitude, 25 + 3.5 / 60);
        // The sign survives the conversion: -12130.75 becomes -(121 + 30.75 / 60).
        EXPECT_DOUBLE_EQ(f.longitude, -(121 + 30.75 / 60));
        EXPECT_EQ(f.speedKmh, 88);
        EXPECT_EQ(f.headingDegrees, 90);
        EXPECT_EQ(d.telemetry.problem, TelemetryProblem::None);
    }
}

TEST(ZelTelemetry, ARecordWithoutAFixStaysInTheSeries)
{
    UseTimeZone("UTC");
    TempFolder folder;
    GpsSample noFix = Fix(2503.5, 12130.0, 50);
    // Clearing the flags marks the record as having no fix, while its position and speed stay
    // filled in.
    noFix.flags = 0;
    const Decoded d = WriteAndDecode(folder, "FILE0001.MOV", {.gps = {noFix, Fix(2503.5, 12130.0)}});
    ASSERT_EQ(d.telemetry.fixes.size(), 2u);
    EXPECT_FALSE(d.telemetry.fixes[0].fix);
    EXPECT_FALSE(d.telemetry.fixes[0].onRoute);
    // The next record is still placed at 1000 ms, so a record without a fix keeps its time slot.
    EXPECT_EQ(d.telemetry.fixes[1].timeMs, 1000);
    EXPECT_EQ(d.telemetry.dropped, 0u);
}

// Each record starts at the first millisecond that the window's lookup of
// the record at a playing time, trunc(ms * rate / 1000), maps to it.
TEST(ZelTelemetry, FixTimesFollowTheStatedRate)
{
    UseTimeZone("UTC");
    TempFolder folder;
    struct Case {
        std::uint8_t rate;
        std::vector<std::int64_t> times;
        std::int64_t endMs;
    } cases[] = {
        {0, {0, 1000, 2000, 3000}, 4000},  // not stated: one a second
        {1, {0, 1000, 2000, 3000}, 4000},
        {3, {0, 334, 667, 1000}, 1334},
        {10, {0, 100, 200, 300}, 400},
    };
    // At rate 3, 333 * 3 / 1000 = 0.999 truncates to 0 and 334 * 3 / 1000 = 1.002 truncates to 1,
    // so record 1 starts at 334; a fifth record would start at 1334, which is fixesEndMs.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rate));
        const Decoded d = WriteAndDecode(
            folder, "FILE0001.MOV",
            {.gps = {Fix(2503.5, 12130.0), Fix(2503.5, 12130.0), Fix(2503.5, 12130.0), Fix(2503.5, 12130.0)},
             .gpsRate = c.rate});
        std::vector<std::int64_t> times;
        for (const GpsFix& f : d.telemetry.fixes) {
            times.push_back(f.timeMs);
            const auto rate = c.rate == 0 ? 1 : c.rate;
            // The record's own start must map back to its index.
            EXPECT_EQ(static_cast<std::int64_t>(std::trunc(static_cast<double>(f.timeMs) * rate / 1000)),
                      static_cast<std::int64_t>(times.size() - 1));
            if (times.size() > 1) {
                // The millisecond before it must map to the previous record, which makes each
                // start the earliest millisecond for that record.
                EXPECT_EQ(static_cast<std::int64_t>(std::trunc(static_cast<double>(f.timeMs - 1) * rate / 1000)),
                          static_cast<std::int64_t>(times.size() - 2));
            }
        }
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(d.telemetry.fixesEndMs, c.endMs);
    }
}

TEST(ZelTelemetry, GSensorSamplesBecomeGAtTheStatedRate)
{
    UseTimeZone("UTC");
    TempFolder folder;
    // A count of 90 is one g, so 90 and -45 give 1.0 and -0.5; at 20 samples a second, the second
    // sample is 50 ms in.
    const Decoded d = WriteAndDecode(folder, "FILE0001.MOV",
                                     {.gsensor = {{90, -45, 127}, {-128, 0, 9}}, .gsensorRate = 20});
    ASSERT_EQ(d.telemetry.accelerations.size(), 2u);
    EXPECT_EQ(d.telemetry.accelerationsPerSecond, 20);
    const Acceleration& a = d.telemetry.accelerations[0];
    EXPECT_DOUBLE_EQ(a.x, 1.0);
    EXPECT_DOUBLE_EQ(a.y, -0.5);
    EXPECT_DOUBLE_EQ(a.z, 127 / 90.0);
    EXPECT_EQ(d.telemetry.accelerations[1].timeMs, 50);
    EXPECT_DOUBLE_EQ(d.telemetry.accelerations[1].x, -128 / 90.0);
    // The range expected is 127/90 g, even though a sample of -128 is present.
    EXPECT_DOUBLE_EQ(d.telemetry.accelerationRangeG, 127 / 90.0);
    EXPECT_TRUE(d.telemetry.fixes.empty());
}

TEST(ZelTelemetry, PayloadsThatCannotBeReadAsParsed)
{
    UseTimeZone("UTC");
    TempFolder folder;
    const std::string path = folder / "FILE0001.MOV";
    WriteRecording(path, {.gps = {Fix(2503.5, 12130.0)}, .gsensor = {{1, 2, 3}}});
    VideoFileInfo info;
    auto parser = ParserForName("FILE0001.MOV");
    parser->SetInfoTarget(&info);
    ASSERT_EQ(parser->Parse(path), 0);

    // A payload that already reached past the end when the file was parsed
    // holds nothing; a file cut short since cannot be read as parsed.
    VideoFileInfo beyond = info;
    // The GPS payload now starts 8 bytes before the end, and the g-sensor payload starts past it.
    beyond.gpsOffset = info.fileSize - 8;
    beyond.gsensorOffset = info.fileSize + 100;
    const ::Telemetry outside = ReadTelemetry(path, beyond);
    EXPECT_TRUE(outside.fixes.empty());
    EXPECT_TRUE(outside.accelerations.empty());
    // Payloads outside the file count as absent telemetry, not as damage.
    EXPECT_EQ(outside.problem, TelemetryProblem::NoTelemetry);

    // Cutting the file one byte into the g-sensor payload leaves info describing data the file no
    // longer holds.
    std::filesystem::resize_file(path, info.gsensorOffset + 1);
    const ::Telemetry cut = ReadTelemetry(path, info);
    EXPECT_TRUE(cut.fixes.empty());
    EXPECT_EQ(cut.problem, TelemetryProblem::Damaged);
    EXPECT_GT(cut.damagedAt, 0u);

    // A file that cannot be opened is reported as Damaged too.
    EXPECT_EQ(ReadTelemetry(folder / "missing.MOV", info).problem, TelemetryProblem::Damaged);
}
