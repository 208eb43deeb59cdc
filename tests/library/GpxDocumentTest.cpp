/*
 * Checks the GPX text built from a recording and its decoded GPS samples: the exact layout of one
 * track point, the conversion of camera time to UTC, the points left out as invalid or off the
 * globe, and the time used when samples carry no date. Recording() supplies a fixed name and,
 * optionally, a start time.
 */
#include "support/ParseFile.h"
#include "support/TelemetryBytes.h"

#include "library/GpxDocument.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// The start time defaults to 0, which the later test treats as having no start.
RecordingFile Recording(std::int64_t startTime = 0)
{
    RecordingFile file;
    file.name = "FILE0001.MOV";
    file.info.startTime = startTime;
    return file;
}

} // namespace

TEST(GpxDocument, OneTrackPointWithElevationTimeSpeedAndCourse)
{
    UseTimeZone("Asia/Taipei");
    // Positions are stored as ddmm.mmmm: 2503.5 is 25 + 3.5/60 = 25.058333 degrees and 12130.0 is
    // 121.5. The camera time 10:20:30 in Taipei, UTC+8, becomes 02:20:30Z.
    GpsSample s = Dated(Fix(2503.5, 12130.0, 36, 400), 2012, 5, 6, 10, 20, 30);
    s.altitude = -12;
    EXPECT_EQ(GpxDocument(Recording(), DecodedFixes({s})),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<gpx version=\"1.1\" creator=\"Tavrel\"\n"
              "     xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
              "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n"
              "  <metadata>\n"
              "    <name>FILE0001.MOV</name>\n"
              "  </metadata>\n"
              "  <trk>\n"
              "    <name>FILE0001.MOV</name>\n"
              "    <trkseg>\n"
              "      <trkpt lat=\"25.058333\" lon=\"121.500000\">\n"
              "        <ele>-12</ele>\n"
              "        <time>2012-05-06T02:20:30Z</time>\n"
              "        <extensions>\n"
              "          <gpxtpx:TrackPointExtension>\n"
              "            <gpxtpx:speed>10.00</gpxtpx:speed>\n"
              "            <gpxtpx:course>40</gpxtpx:course>\n"
              "          </gpxtpx:TrackPointExtension>\n"
              "        </extensions>\n"
              "      </trkpt>\n"
              "    </trkseg>\n"
              "  </trk>\n"
              "</gpx>\n");
}

TEST(GpxDocument, TimesAreTheCameraClockInUtc)
{
    const GpsSample s = Dated(Fix(2503.5, 12130.0), 2012, 5, 6, 10, 20, 30);
    // The same camera time is read in each zone. New York in May is UTC-4, so 10:20:30 becomes
    // 14:20:30Z.
    const struct {
        const char* zone;
        const char* time;
    } cases[] = {
        {"Asia/Taipei", "<time>2012-05-06T02:20:30Z</time>"},
        {"America/New_York", "<time>2012-05-06T14:20:30Z</time>"},
        {"UTC", "<time>2012-05-06T10:20:30Z</time>"},
    };
    for (const auto& c : cases) {
        UseTimeZone(c.zone);
        EXPECT_NE(GpxDocument(Recording(), DecodedFixes({s})).find(c.time), std::string::npos) << c.zone;
    }
}

TEST(GpxDocument, PointsAndTheirTimesWithoutADate)
{
    UseTimeZone("UTC");
    // 2012-05-06 10:00:00 UTC
    const std::int64_t start = 1336298400;
    // Sample 1 has latitude 95 degrees and sample 3 has its flags cleared, so only samples 0 and 2
    // become points.
    std::vector<GpsSample> gps = {Fix(2503.5, 12130.0), Fix(9500.0, 12130.0), Fix(2503.5, 12130.0),
                                  Fix(2503.5, 12130.0)};
    gps[3].flags = 0;
    const std::string withStart = GpxDocument(Recording(start), DecodedFixes(gps));
    // Latitude 95 degrees passes the camera's test but lies off the globe.
    EXPECT_EQ(withStart.find("lat=\"95"), std::string::npos);
    // Undated samples take their time from the start plus their index in seconds, so sample 2 is
    // 10:00:02. The metadata carries the start itself.
    EXPECT_NE(withStart.find("<metadata>\n    <name>FILE0001.MOV</name>\n    <time>2012-05-06T10:00:00Z</time>"),
              std::string::npos);
    EXPECT_NE(withStart.find("<time>2012-05-06T10:00:00Z</time>\n        <extensions>"), std::string::npos);
    EXPECT_NE(withStart.find("<time>2012-05-06T10:00:02Z</time>"), std::string::npos);
    // No point follows the 10:00:02 one, which shows the sample whose flags were cleared is left
    // out.
    EXPECT_EQ(withStart.find("<trkpt", withStart.find("10:00:02Z")), std::string::npos);

    // Neither a date nor a start: the points carry no time.
    const std::string withoutStart = GpxDocument(Recording(), DecodedFixes(gps));
    EXPECT_EQ(withoutStart.find("<time>"), std::string::npos);
    EXPECT_NE(withoutStart.find("<trkpt"), std::string::npos);
}

// Each position is judged after rounding to six decimals. 17959.9999 gives 179 + 59.9999/60 =
// 179.999998 and is kept. 17959.99999999 rounds to 180.000000 and falls outside [-180, 180).
TEST(GpxDocument, PositionsAreJudgedAsWritten)
{
    // ddmm.mmmm as stored; GPX allows latitudes [-90, 90] and longitudes [-180, 180).
    const struct {
        double latitude;
        double longitude;
        const char* written;  // nullptr: the point is left out
    } cases[] = {
        {2503.5, 17959.9999, "lat=\"25.058333\" lon=\"179.999998\""},
        {2503.5, 17959.99999999, nullptr},  // rounds to 180.000000
        {2503.5, -18000.0, "lat=\"25.058333\" lon=\"-180.000000\""},
        {9000.0, 0.0, "lat=\"90.000000\" lon=\"0.000000\""},
        {-9000.00000001, 0.0, nullptr},  // off the globe, however little
        {9000.0001, 0.0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude);
        const std::string gpx = GpxDocument(Recording(), DecodedFixes({Fix(c.latitude, c.longitude)}));
        if (c.written)
            EXPECT_NE(gpx.find(c.written), std::string::npos) << gpx;
        else
            EXPECT_EQ(gpx.find("<trkpt"), std::string::npos) << gpx;
    }
}
