/*
 * Tests decoding of NMEA and GPX side files into GPS fixes, first through DecodeNmeaText and
 * DecodeGpxText on text built by the fixture writers, then through ReadTelemetry. ReadTelemetry
 * finds the side file beside a video from its stem and the family set in VideoFileInfo. Each fix's
 * timeMs counts from the first fix read, and utcMs holds the receiver's time when a date is known.
 * Damaged, foreign and oversized input must be skipped without losing the good reports around it.
 * The results are also compared with gpsbabel decoding the same text.
 */
#include "support/SideFileWriter.h"
#include "support/TempFolder.h"

#include "media/ReadTelemetry.h"
#include "media/SideFileTelemetry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace fixtures;

namespace {

// 2023-05-14 10:15:30.250 UTC
constexpr std::int64_t kUtc = 1'684'059'330'250;

// The fields are UTC ms, latitude, longitude, altitude, speed in m/s and course. The route covers
// both hemispheres, a course left unstated, an entry marked invalid by its last field, and a point
// just south and west of zero.
const std::vector<SideFix> kRoute = {
    {kUtc, 48.1234567, 11.5765432, 520.5, 13.9, 33.7},
    {kUtc + 1000, -33.5, -70.25, 10, 0.5, std::nullopt},
    {kUtc + 2000, 0, 0, 0, 0, std::nullopt, false},
    {kUtc + 3000, -0.0001, -0.0001, -12, 33.33, 359.9},
};

// Each call decodes into a fresh Telemetry, so fixes from earlier calls cannot carry over.
Telemetry Nmea(const std::string& text)
{
    Telemetry t;
    DecodeNmeaText(text, 1000, t);
    return t;
}

Telemetry Gpx(const std::string& text)
{
    Telemetry t;
    DecodeGpxText(text, 1000, t);
    return t;
}

// The ASSERT on fix returns early on a mismatch, and invalid reports are checked only for their
// times. Speed is written in m/s and read back in km/h, so 13.9 m/s must come out as 50.04 km/h.
// Heading is checked only when a course was written.
void ExpectFix(const GpsFix& fix, const SideFix& expected, std::int64_t timeMs)
{
    EXPECT_EQ(fix.timeMs, timeMs);
    EXPECT_EQ(fix.utcMs, expected.utcMs);
    ASSERT_EQ(fix.fix, expected.valid);
    if (!expected.valid)
        return;
    // ddmm.mmmm with four decimals holds the position to about 2e-6 degrees.
    EXPECT_NEAR(fix.latitude, expected.latitude, 2e-6);
    EXPECT_NEAR(fix.longitude, expected.longitude, 2e-6);
    EXPECT_NEAR(fix.altitude, expected.altitude, 0.05);
    EXPECT_NEAR(fix.speedKmh, expected.speedMs * 3.6, 0.01);
    if (expected.course) {
        EXPECT_NEAR(fix.headingDegrees, *expected.course, 1e-3);
    }
}

} // namespace

TEST(SideFileTelemetryTest, NmeaTakesRmcWithTheAltitudeOfItsGga)
{
    // Reports are written once with GGA first and once with RMC first. Either order must pair each
    // RMC with its own GGA altitude, with timeMs running 0, 1000, 2000 and 3000.
    for (const bool rmcFirst : {false, true}) {
        SCOPED_TRACE(rmcFirst);
        std::string text;
        for (const SideFix& f : kRoute)
            text += NmeaReport(f, rmcFirst);
        const Telemetry t = Nmea(text);
        ASSERT_EQ(t.fixes.size(), kRoute.size());
        for (std::size_t i = 0; i < kRoute.size(); ++i)
            ExpectFix(t.fixes[i], kRoute[i], 1000 * static_cast<std::int64_t>(i));
    }
}

TEST(SideFileTelemetryTest, NmeaSkipsDamagedLinesAndKeepsTheRest)
{
    const std::string good = NmeaReport(kRoute[0]);
    const std::string last = NmeaReport(kRoute[3]);
    // Flipping the low bit of the first hex digit after each '*' spoils that sentence's checksum.
    std::string badSum = NmeaReport(kRoute[1]);
    badSum[badSum.find("*") + 1] ^= 1;  // both sentences of the report
    badSum[badSum.find("*", badSum.find("*") + 1) + 1] ^= 1;
    struct Case {
        const char* what;
        std::string middle;
    } const cases[] = {
        {"checksum", badSum},
        {"cut short", NmeaReport(kRoute[1]).substr(0, 30) + "\n"},
        {"binary garbage", std::string("\0\xFF$GPRMC\x01,\x80\n\n\n", 14)},
        {"absurd line", "$GPRMC," + std::string(1 << 20, '1') + "\n"},
        {"not a number", NmeaChecksummed("GPRMC,101531.25,A,33x0.0000,S,07015.0000,W,0.5,,140523,,,A") + "\n"},
        {"other sentences", NmeaChecksummed("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00") + "\n"},
    };
    // Each damaged middle must be skipped whole. Only the reports at kUtc and kUtc + 3000 remain,
    // at timeMs 0 and 3000, so the gap between them is kept rather than closed up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Telemetry t = Nmea(good + c.middle + last);
        ASSERT_EQ(t.fixes.size(), 2u);
        ExpectFix(t.fixes[0], kRoute[0], 0);
        ExpectFix(t.fixes[1], kRoute[3], 3000);
    }
    // 4096 bytes of 0xA5 hold no sentence at all, and this is reported as NoTelemetry rather than
    // as an empty success.
    EXPECT_EQ(Nmea(std::string(4096, '\xA5')).problem, TelemetryProblem::NoTelemetry);
}

TEST(SideFileTelemetryTest, NmeaWithoutDateCountsTimeAcrossMidnight)
{
    // Two RMC sentences with an empty date field, one at 23:59:59.50 and one half a second past
    // midnight.
    const std::string text = NmeaChecksummed("GPRMC,235959.50,A,4807.4074,N,01134.5926,E,0.0,,,,,A") + "\n" +
                             NmeaChecksummed("GPRMC,000000.50,A,4807.4074,N,01134.5926,E,0.0,,,,,A") + "\n";
    const Telemetry t = Nmea(text);
    ASSERT_EQ(t.fixes.size(), 2u);
    // Time is counted across midnight as 1000 ms instead of going back nearly a day. utcMs stays 0
    // because no UTC instant is known without a date.
    EXPECT_EQ(t.fixes[1].timeMs, 1000);
    EXPECT_EQ(t.fixes[1].utcMs, 0);
}

TEST(SideFileTelemetryTest, GpxTakesStoredSpeedAndCourseOrDerivesThem)
{
    const std::vector<SideFix> route = {kRoute[0], kRoute[1], kRoute[3]};
    Telemetry t = Gpx(GpxFileText(route));
    ASSERT_EQ(t.fixes.size(), 3u);
    ExpectFix(t.fixes[0], route[0], 0);
    ExpectFix(t.fixes[2], route[2], 3000);

    // Without speed: metres between the fixes over the seconds between them.
    const std::vector<SideFix> north = {{kUtc, 48.0, 11.0, 0, 0, std::nullopt}, {kUtc + 2000, 48.0001, 11.0, 0, 0, std::nullopt}};
    // With speed and course left out, 0.0001 degrees of latitude is about 11.12 m. Over 2 s that
    // is 5.56 m/s, or about 20.02 km/h, heading due north at 0 degrees.
    t = Gpx(GpxFileText(north, false));
    ASSERT_EQ(t.fixes.size(), 2u);
    EXPECT_NEAR(t.fixes[1].speedKmh, 11.12 / 2 * 3.6, 0.01);
    EXPECT_NEAR(t.fixes[1].headingDegrees, 0, 1e-6);
}

TEST(SideFileTelemetryTest, GpxReadsTheMarkupCamerasAndToolsWrite)
{
    // The markup mixes a commented-out point, single quotes, spaces around '=', attributes in
    // either order, a +02:00 offset, a point without a time, an unreadable longitude, a no-fix
    // point, a look-alike element and an unclosed end.
    const std::string text = R"(<gpx><!-- <trkpt lat="1" lon="1"><time>2023-05-14T10:15:29Z</time></trkpt> -->
<trk><trkseg>
<trkpt lon='11.5' lat = "48.1" ><time> 2023-05-14T12:15:30.250+02:00 </time><extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>10</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions></trkpt>
<trkpt lat="48.2" lon="11.6"/>
<trkpt lat="48.3" lon="x"><time>2023-05-14T10:15:31Z</time></trkpt>
<trkpt lat="48.4" lon="11.7"><time>2023-05-14T10:15:32.5Z</time><fix>none</fix></trkpt>
<trkptx lat="1" lon="1"><time>2023-05-14T10:15:33Z</time></trkptx>
<trkpt lat="48.5" lon="11.8"><time>2023-05-14T10:15:34Z</time>)";
    // Three points survive. The first, at 12:15:30.250+02:00, is kUtc and has a stored speed of 10
    // m/s, read as 36 km/h. The no-fix point at 10:15:32.5 comes 2250 ms after it, and the
    // unclosed last point at 10:15:34 comes 3750 ms after it.
    const Telemetry t = Gpx(text);
    ASSERT_EQ(t.fixes.size(), 3u);
    EXPECT_EQ(t.fixes[0].utcMs, kUtc);
    EXPECT_DOUBLE_EQ(t.fixes[0].latitude, 48.1);
    EXPECT_DOUBLE_EQ(t.fixes[0].speedKmh, 36);
    EXPECT_EQ(t.fixes[1].timeMs, 2250);
    EXPECT_FALSE(t.fixes[1].fix);
    EXPECT_EQ(t.fixes[2].timeMs, 3750);
    EXPECT_DOUBLE_EQ(t.fixes[2].longitude, 11.8);
}

TEST(SideFileTelemetryTest, FindsTheSideFileAndBoundsWhatItReads)
{
    TempFolder folder;
    const std::string video = folder / "REC0001.MOV";
    VideoFileInfo info;
    info.durationMs = 60'000;

    // With no side file, and then with a directory in its place, the read reports NoTelemetry.
    info.family = TelemetryFamily::Nmea;
    EXPECT_EQ(ReadTelemetry(video, info).problem, TelemetryProblem::NoTelemetry);
    std::filesystem::create_directory(folder / "REC0001.nmea");
    EXPECT_EQ(ReadTelemetry(video, info).problem, TelemetryProblem::NoTelemetry);
    std::filesystem::remove(folder / "REC0001.nmea");

    // Ten hours of reports beside one minute of video: only what a minute can hold is read.
    {
        // 36,000 reports one second apart are written under the upper-case extension, which must
        // still be found.
        std::ofstream out(folder / "REC0001.NMEA", std::ios::binary);
        for (int i = 0; i < 36'000; ++i)
            out << NmeaReport({kUtc + 1000LL * i, 48.1, 11.5, 500, 10, 90.0});
    }
    const Telemetry nmea = ReadTelemetry(video, info);
    EXPECT_EQ(nmea.problem, TelemetryProblem::None);
    // The bounds are loose: more than 60 fixes, but under 10,000 of the 36,000 written.
    EXPECT_GT(nmea.fixes.size(), 60u);
    EXPECT_LT(nmea.fixes.size(), 10'000u);

    info.family = TelemetryFamily::Gpx;
    // All four entries of the GPX route come back, the invalid one included.
    std::ofstream(folder / "REC0001.gpx") << GpxFileText(kRoute);
    EXPECT_EQ(ReadTelemetry(video, info).fixes.size(), kRoute.size());
}

// gpsbabel as the independent decoder of both formats.
TEST(SideFileTelemetryTest, AgreesWithGpsbabel)
{
    // Adds a point near the north pole at 8848 m, and another a full day later near the south pole
    // and the antimeridian.
    const std::vector<SideFix> route = {kRoute[0], kRoute[1], kRoute[3],
                                        {kUtc + 4000, 89.9999, 179.9999, 8848, 0, 0.0},
                                        {kUtc + 86'400'000, -89.9, -179.9, 1.5, 70, 180.0}};
    TempFolder folder;
    struct Format {
        std::string name;
        std::string text;
        std::string babel;
        void (*decode)(std::string_view, std::size_t, Telemetry&);
    } const formats[] = {
        {"REC.nmea", NmeaFileText(route), "nmea", DecodeNmeaText},
        {"REC.gpx", GpxFileText(route), "gpx", DecodeGpxText},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        std::ofstream(folder / f.name) << f.text;
        // -t reads tracks and unicsv writes one CSV row per point to standard output. The path is
        // quoted for the shell.
        const std::string command = "gpsbabel -t -i " + f.babel + " -f '" + (folder / f.name) + "' -o unicsv,utc=0 -F -";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::vector<std::vector<std::string>> rows;
        char line[1024];
        while (std::fgets(line, sizeof line, pipe)) {
            std::vector<std::string> cells;
            std::stringstream cellsOf(line);
            // Cells are split on commas only, so the last cell of a row keeps its newline. Only
            // the first five columns are read.
            for (std::string cell; std::getline(cellsOf, cell, ',');)
                cells.push_back(cell);
            rows.push_back(cells);
        }
        ::pclose(pipe);
        ASSERT_FALSE(rows.empty());
        // No,Latitude,Longitude,Altitude,Speed,Course,...
        const std::vector<std::string> header = rows.front();
        ASSERT_GE(header.size(), 5u);
        ASSERT_EQ(header[1], "Latitude");
        ASSERT_EQ(header[3], "Altitude");
        ASSERT_EQ(header[4], "Speed");
        rows.erase(rows.begin());

        Telemetry ours;
        f.decode(f.text, 1000, ours);
        // Our decoder must find exactly as many points as gpsbabel's rows after the header.
        ASSERT_EQ(ours.fixes.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(ours.fixes[i].latitude, std::stod(rows[i][1]), 1e-6) << i;
            EXPECT_NEAR(ours.fixes[i].longitude, std::stod(rows[i][2]), 1e-6) << i;
            EXPECT_NEAR(ours.fixes[i].altitude, std::stod(rows[i][3]), 0.05) << i;
            // The tool's Speed column is multiplied by 3.6 so it can be compared with speedKmh.
            EXPECT_NEAR(ours.fixes[i].speedKmh, std::stod(rows[i][4]) * 3.6, 0.05) << i;
        }
    }
}
