/*
 * Builds one short recording for each supported camera family, plus two plain MOV files with NMEA
 * and GPX side files, all carrying the same five fixes one second apart on a line going north.
 * Each helper turns the shared constants into its family's own record format, so every file
 * describes the same drive. The test runs probe, track and gpx on each file through RunCli with
 * TZ=UTC. It then scans the whole folder once and checks that every family name appears.
 */
#include "RunCli.h"

#include "support/BlackVueWriter.h"
#include "support/GpmfWriter.h"
#include "support/MovWriter.h"
#include "support/NovatekWriter.h"
#include "support/SeventyMaiWriter.h"
#include "support/SideFileWriter.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fixtures;

namespace {

// Five fixes, one a second; the track and GPX checks expect exactly this many points.
constexpr int kFixes = 5;
// 2024-05-01 10:15:00 UTC; the drive goes north at about 40 km/h.
constexpr std::int64_t kStartUtcMs = 1714558500000;
// Shared start of the route; only the latitude changes from fix to fix.
constexpr double kLatitude = 48.137;
constexpr double kLongitude = 11.575;
// Each fix lies this far north of the one before: 0.0001 degrees of latitude is about 11.1 m, so
// one fix a second is about 40 km/h. That matches the 40 km/h, 21.6 knots and 11.1 m/s written in
// the helpers below.
constexpr double kStepDegrees = 0.0001;

// Latitude of fix i, for example LatitudeAt(3) = 48.137 + 3 × 0.0001 = 48.1373.
double LatitudeAt(int i) { return kLatitude + i * kStepDegrees; }

// Counts matches that do not overlap, because each search resumes past the end of the last match:
// "aa" in "aaaa" counts 2.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Novatek points carry clock fields instead of milliseconds; second = i keeps the same one-second
// spacing from 10:15:00.
Bytes NovatekFile()
{
    std::vector<NovatekPoint> points;
    for (int i = 0; i < kFixes; ++i) {
        NovatekPoint p;
        p.year = 2024, p.month = 5, p.day = 1, p.hour = 10, p.minute = 15, p.second = i;
        p.latitude = LatitudeAt(i);
        p.longitude = kLongitude;
        p.speedKmh = 40;
        points.push_back(p);
    }
    return NovatekMov(NovatekLayout::Classic, points);
}

// BlackVue fixes are NMEA text stamped with logged milliseconds; 21.6 knots × 1.852 = 40.0 km/h,
// the speed the other families use. The second argument adds a small two-entry 3gf G-sensor part.
Bytes BlackVueFile()
{
    std::vector<NmeaFix> fixes;
    for (int i = 0; i < kFixes; ++i) {
        NmeaFix f;
        f.loggedMs = kStartUtcMs + i * 1000;
        f.latitude = LatitudeAt(i);
        f.longitude = kLongitude;
        f.knots = 21.6;
        fixes.push_back(f);
    }
    return BlackVueMov(BlackVueGpsText(fixes), BlackVue3gf({{0, 0, 0, 128}, {100, 0, 0, 128}}));
}

// 70mai records count seconds from the start of the file rather than carrying a UTC time.
Bytes SeventyMaiFile()
{
    std::vector<SeventyMaiRecord> records;
    for (int i = 0; i < kFixes; ++i) {
        SeventyMaiRecord r;
        r.seconds = static_cast<std::uint32_t>(i);
        r.latitude = LatitudeAt(i);
        r.longitude = kLongitude;
        r.speedKmh = 40;
        records.push_back(r);
    }
    return SeventyMaiMov(SeventyMaiGpsPayload(records));
}

// GoPro writes each fix in its own GPMF payload as a one-sample GPS5 stream (latitude, longitude,
// altitude 500, speed 11.1) with a GPSU time stamp.
Bytes GoProFile()
{
    GoProRecording recording;
    for (int i = 0; i < kFixes; ++i) {
        char utc[32];
        // %02d with i gives the seconds 00 to 04; the 16-character stamp fits the 32-byte buffer.
        std::snprintf(utc, sizeof utc, "2405011015%02d.000", i);
        recording.payloads.push_back(
            GpmfPayload({Gps5Stream({{LatitudeAt(i), kLongitude, 500, 11.1}}, utc)}));
    }
    return GoProMovBytes(recording);
}

// The same five fixes, used for the .NMEA and .gpx side files next to the plain MOV files.
std::vector<SideFix> SideFixes()
{
    std::vector<SideFix> fixes;
    for (int i = 0; i < kFixes; ++i) {
        SideFix f;
        f.utcMs = kStartUtcMs + i * 1000;
        f.latitude = LatitudeAt(i);
        f.longitude = kLongitude;
        f.altitude = 500;
        f.speedMs = 11.1;
        fixes.push_back(f);
    }
    return fixes;
}

} // namespace

// Every family's recording goes through the same commands as the camera's
// own: the scan names its family, the track holds its fixes on the route,
// and the GPX export writes them.
TEST(CameraFamilies, EveryFamilyReachesTheCommands)
{
    // The temporary folder stands in for a card; every case writes into it, so the final scan sees
    // all files together.
    TempFolder card;
    // One recording: its file name, a writer that puts its bytes and any side file at the given
    // path, and the family the probe must report.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> write;
        const char* family;
    } cases[] = {
        {"2024_0501_101500_001F.MP4", [](const std::string& p) { WriteFile(p, NovatekFile()); }, "novatek"},
        {"20240501_101500_NF.mp4", [](const std::string& p) { WriteFile(p, BlackVueFile()); }, "blackvue"},
        {"NO20240501-101500-000001F.MP4", [](const std::string& p) { WriteFile(p, SeventyMaiFile()); }, "70mai"},
        {"GH010001.MP4", [](const std::string& p) { WriteFile(p, GoProFile()); }, "gopro"},
        {"FILE0001.MOV",
         [](const std::string& p) {
             // The side file takes the recording's name without its four-character ".MOV", so
             // FILE0001.MOV gets FILE0001.NMEA beside it.
             WriteFile(p, MovBytes(PlainMov()));
             WriteText(p.substr(0, p.size() - 4) + ".NMEA", NmeaFileText(SideFixes()));
         },
         "nmea"},
        {"FILE0002.MOV",
         [](const std::string& p) {
             WriteFile(p, MovBytes(PlainMov()));
             WriteText(p.substr(0, p.size() - 4) + ".gpx", GpxFileText(SideFixes()));
         },
         "gpx"},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the file name.
        SCOPED_TRACE(c.name);
        const std::string path = card / c.name;
        c.write(path);

        const CliResult probe = RunCli({"probe", path}, "TZ=UTC");
        ASSERT_EQ(probe.status, 0);
        // The probe line must name the expected family and carry no "reason" key, which probe only
        // adds when it finds no route.
        EXPECT_NE(probe.out.find(std::string("\"family\":\"") + c.family + "\""), std::string::npos) << probe.out;
        EXPECT_EQ(probe.out.find("\"reason\""), std::string::npos) << probe.out;

        const CliResult track = RunCli({"track", path, "--json"}, "TZ=UTC");
        ASSERT_EQ(track.status, 0);
        // All five fixes must be on the route, and none dropped.
        EXPECT_EQ(Count(track.out, "\"onRoute\":true"), static_cast<std::size_t>(kFixes)) << track.out;
        EXPECT_NE(track.out.find("\"dropped\":0"), std::string::npos) << track.out;

        const CliResult gpx = RunCli({"gpx", path}, "TZ=UTC");
        ASSERT_EQ(gpx.status, 0);
        // The GPX export writes one trkpt element per fix.
        EXPECT_EQ(Count(gpx.out, "<trkpt "), static_cast<std::size_t>(kFixes)) << gpx.out;
    }
    // The folder scan runs after the loop, once every file and side file exists; each family must
    // appear somewhere in its JSON.
    const CliResult scan = RunCli({"scan", card.Path(), "--json"}, "TZ=UTC");
    ASSERT_EQ(scan.status, 0);
    for (const Case& c : cases)
        EXPECT_NE(scan.out.find(std::string("\"family\":\"") + c.family + "\""), std::string::npos) << c.name;
}
