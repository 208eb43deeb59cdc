/*
 * Builds a card of three synthetic recordings whose GPS fixes run east past one place, with one
 * harsh braking in the first, then checks the near, events and scan commands on it. East() and
 * BrakingAt20s() make the samples and the fixture writes them with WriteRecording at set clock
 * times. Each run uses Taipei time and a settings folder that does not exist, so the command falls
 * back to its built-in thresholds. Outputs are compared as whole text or as JSON fragments, and
 * refused arguments must give status 2, empty standard output and a message on standard error.
 */
#include "RunCli.h"

#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace fixtures;

namespace {

// Thresholds come from the player's settings: point them at an empty place.
const std::string kEnvironment = "TZ=Asia/Taipei XDG_CONFIG_HOME=/nonexistent";

// The place the near command is asked about.
constexpr double kLatitude = 25.0;
constexpr double kLongitude = 121.5;
// Mean Earth radius in metres times pi/180: about 111195 m per degree of latitude.
constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180;

// 36 km/h eastwards, 5 m north of the place, from `fromX` metres east of it.
std::vector<GpsSample> East(double fromX)
{
    // Sixty fixes, one a second, each 10 m (36 km/h) further east. Fix i lies at x = fromX + 10i,
    // so East(-300) passes x = 0 at i = 30 (30 s) and East(-100) at i = 10 (10 s), the offsets
    // near reports.
    std::vector<GpsSample> records;
    // The line runs 5 m north of the place, so the closest approach is 5.0 m; the radius tests use
    // 4 and 6 on either side of it.
    const double latitude = kLatitude + 5 / kMetresPerDegree;
    // A degree of longitude shrinks with cos(latitude): at 25 degrees about 111195 × 0.906 ≈
    // 100777 m.
    const double metresPerDegreeEast = kMetresPerDegree * std::cos(latitude * 3.14159265358979 / 180);
    for (int i = 0; i < 60; ++i)
        records.push_back(FixAtDegrees(latitude, kLongitude + (fromX + 10.0 * i) / metresPerDegreeEast, 36));
    return records;
}

// A minute of quiet G-sensor samples, ten a second, with one harsh braking
// that peaks at 20.3 s.
std::vector<GSensorSample> BrakingAt20s()
{
    // 600 samples at ten a second make a minute. From the track test's scale, 90 is 1 g, so {0, 0,
    // 90} is a car at rest.
    std::vector<GSensorSample> samples(600, GSensorSample{0, 0, 90});
    const std::int8_t ys[] = {-38, -45, -52, -45, -38};
    // Indices 201 to 205 span 20.1 s to 20.5 s, giving 500 ms; the peak -52 at index 203 is 20.3 s
    // and -52 / 90 ≈ -0.578 g, beyond the 0.40 g braking threshold.
    for (int k = 0; k < 5; ++k)
        samples[static_cast<std::size_t>(201 + k)].y = ys[k];
    return samples;
}

// One drive of two minutes that passes the place at 10:00:30 and goes on
// east in its second file, and a recording an hour later that passes it
// again at 11:00:10.
class DriveCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FILE0001 starts 300 m west and ends 290 m east. FILE0002 a minute later continues from
        // 300 m east, never closer than 300 m. FILE0003 an hour later passes the place again.
        WriteRecording(card / "FILE0001.MOV",
                       {.date = At(10, 0, 0), .gps = East(-300), .gsensor = BrakingAt20s(), .gsensorRate = 10});
        WriteRecording(card / "FILE0002.MOV", {.date = At(10, 1, 0), .gps = East(300)});
        WriteRecording(card / "FILE0003.MOV", {.date = At(11, 0, 0), .gps = East(-100)});
    }

    // Joins with "/" so paths match the way the commands print them.
    std::string Path(const char* name) const { return card.Path() + "/" + name; }

    TempFolder card;
};

TEST_F(DriveCommands, NearListsEachPassSortedByTime)
{
    // FILE0002 is absent: its nearest fix is 300 m away.
    const CliResult r = RunCli({"near", "25.0", "121.5", card.Path()}, kEnvironment);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Time\tOffset s\tDistance m\tFile\n"
                     "2012-05-06 10:00:30\t30.000\t5.0\t" + Path("FILE0001.MOV") + "\n"
                     "2012-05-06 11:00:10\t10.000\t5.0\t" + Path("FILE0003.MOV") + "\n");
}

TEST_F(DriveCommands, NearAsJsonWithARadius)
{
    // A 4 m radius is below the 5 m closest approach, so the hit list is empty; the order of
    // options does not matter.
    const CliResult r = RunCli({"near", "25.0", "121.5", card.Path(), "--radius", "4", "--json"}, kEnvironment);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\"latitude\":25.000000,\"longitude\":121.500000,\"radiusM\":4.0,\"hits\":[]}\n");

    const CliResult wide = RunCli({"near", "25.0", "121.5", card.Path(), "--json", "--radius", "6"}, kEnvironment);
    ASSERT_EQ(wide.status, 0);
    // rfind(…, 0) == 0 checks that the output starts with this text.
    EXPECT_EQ(wide.out.rfind("{\"latitude\":25.000000,\"longitude\":121.500000,\"radiusM\":6.0,\"hits\":[{\"file\":\"" +
                                 Path("FILE0001.MOV") +
                                 "\",\"name\":\"FILE0001.MOV\",\"ms\":30000,\"time\":\"2012-05-06 10:00:30\","
                                 "\"distanceM\":5.0,\"latitude\":25.0000",
                             0),
              0u);
    EXPECT_NE(wide.out.find("\"name\":\"FILE0003.MOV\",\"ms\":10000,"), std::string::npos);
}

TEST_F(DriveCommands, NearRefusesWhatIsNotAPlaceAndSaysWhich)
{
    // Each case must fail as a usage error with this message.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"near"}, "expected LAT LON PATH, got 0 arguments"},
        {{"near", "25.0", "121.5"}, "expected LAT LON PATH, got 2 arguments"},
        {{"near", "91", "121.5", card.Path()}, "latitude 91 is not a number from -90 to 90"},
        {{"near", "25.0", "east", card.Path()}, "longitude east is not a number from -180 to 180"},
        {{"near", "25.0", "121.5", card.Path(), "--radius", "-5"}, "radius -5 is not a number of metres above 0"},
        {{"near", "25.0", "121.5", card.Path(), "--radius"}, "--radius needs a number of metres"},
        {{"near", "25.0", "121.5", card.Path() + "/missing"}, card.Path() + "/missing: no such file or folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRunWithErrors r = RunCliWithErrors(c.args, kEnvironment);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(DriveCommands, AnInputThatCannotBeParsedFailsTheRunAndIsNamed)
{
    // The last recording of a power cut, without its index.
    WriteFile(card / "FILE0004.MOV", MovBytes({Ftyp(), Mdat(64)}));
    // Folder scans, a scan of the damaged file alone, near and events all must fail with status 1
    // and name the file.
    const std::vector<std::vector<std::string>> runs = {
        {"scan", card.Path()},
        {"scan", card.Path(), "--json"},
        {"scan", Path("FILE0004.MOV")},
        {"near", "25.0", "121.5", card.Path()},
        {"events", card.Path()},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args.back());
        const CliRunWithErrors r = RunCliWithErrors(args, kEnvironment);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(Path("FILE0004.MOV") + ": not a camera recording\n"), std::string::npos) << r.err;
        // Standard output is not empty: the other recordings, or the damaged entry itself, are
        // still listed.
        EXPECT_NE(r.out, "");
    }
    // The lists show it, marked, in a group of its own after the others.
    const CliResult json = RunCli({"scan", card.Path(), "--json"}, kEnvironment);
    // The damaged file starts its own group and is marked damaged in the JSON list.
    EXPECT_NE(json.out.find("{\"name\":\"FILE0004.MOV\",\"root\":\"" + card.Path() +
                            "/\",\"subfolder\":\"\",\"lockFlags\":0,\"groupStart\":1,\"damaged\":true,"),
              std::string::npos)
        << json.out;
    const CliResult scan = RunCli({"scan", card.Path()}, kEnvironment);
    // G2: it follows group 0 (the two-minute drive) and group 1 (FILE0003) in the text list.
    EXPECT_NE(scan.out.find("G2-0\tFILE0004.MOV\tDamaged\t\t 0 MB\t" + card.Path() + "/\t-\n"), std::string::npos)
        << scan.out;
}

TEST_F(DriveCommands, EventsOnlyReadsTheSettings)
{
    TempFolder home;
    // With an empty XDG_CONFIG_HOME and a fresh HOME, the events command must leave the home
    // folder empty, creating no settings file.
    const CliResult r = RunCli({"events", card.Path()}, "TZ=Asia/Taipei HOME='" + home.Path() + "' XDG_CONFIG_HOME=");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(home.Path()));
}

TEST_F(DriveCommands, EventsListTimeKindPeakAndPlace)
{
    // The place is the fix at 20 s, 100 m west: 100 / 100777 ≈ 0.000992 degrees gives 121.499008,
    // and 5 m north gives 25.000045.
    const CliResult r = RunCli({"events", card.Path()}, kEnvironment);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Time\tOffset s\tKind\tPeak G\tLatitude\tLongitude\tFile\n"
                     "2012-05-06 10:00:20\t20.300\tbraking\t-0.58\t25.000045\t121.499008\t" +
                         Path("FILE0001.MOV") + "\n");

    const CliResult json = RunCli({"events", card.Path(), "--json"}, kEnvironment);
    ASSERT_EQ(json.status, 0);
    // These thresholds are the built-in ones, since no settings file can be found.
    EXPECT_EQ(json.out, "{\"thresholds\":{\"brakingG\":0.40,\"accelerationG\":0.30,\"corneringG\":0.40,\"bumpG\":0.50,"
                        "\"impactG\":0.80},"
                        "\"recordings\":[{\"file\":\"" + Path("FILE0001.MOV") +
                            "\",\"name\":\"FILE0001.MOV\",\"events\":[{\"ms\":20300,\"time\":\"2012-05-06 10:00:20\","
                            "\"kind\":\"braking\",\"peakG\":-0.578,\"durationMs\":500,\"latitude\":25.000045,"
                            "\"longitude\":121.499008}]},"
                            "{\"file\":\"" + Path("FILE0002.MOV") + "\",\"name\":\"FILE0002.MOV\",\"events\":[]},"
                            "{\"file\":\"" + Path("FILE0003.MOV") + "\",\"name\":\"FILE0003.MOV\",\"events\":[]}]}\n");
}

TEST_F(DriveCommands, ScanJsonCarriesTheTripFigures)
{
    const CliResult r = RunCli({"scan", card.Path(), "--json"}, kEnvironment);
    ASSERT_EQ(r.status, 0);
    // Two minutes at 36 km/h: 119 seconds from the first fix to the last.
    EXPECT_NE(r.out.find("\"fileCount\":2,"), std::string::npos);
    // 119 s at 10 m/s is 1.190 km; group 1 is FILE0003 alone, 59 s and 0.590 km.
    EXPECT_NE(r.out.find("\"distanceKm\":1.190,\"drivingMs\":119000,\"topSpeedKmh\":36,\"averageSpeedKmh\":36.0}"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"distanceKm\":0.590,\"drivingMs\":59000,\"topSpeedKmh\":36,\"averageSpeedKmh\":36.0}"),
              std::string::npos);
}

} // namespace
