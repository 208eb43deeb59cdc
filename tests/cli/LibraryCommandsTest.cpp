/*
 * Builds a small card with a DCIM subfolder, a read-only recording at its top and a file whose
 * name fails the name rule. It then checks the text and JSON forms of scan and where kml writes by
 * default, into an -o folder or as an -o file. Finally it checks the gpx output, which is also
 * validated against the GPX schema with xmllint when the build provides it. Every run uses Taipei
 * time, so start times print as Taipei local time while GPX times are in UTC.
 */
#include "RunCli.h"

#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Set for each run so clock times print as Taipei local time; the GPX time then shows 10:00 local
// as 02:00Z.
const std::string kTaipei = "TZ=Asia/Taipei";

// DCIM/FILE0001.MOV and DCIM/FILE0002.MOV make one group, the read-only
// ABCG0003.MOV at the top another; NOTE.MOV fails the name rule.
class CardCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A subfolder makes the Folder column and the JSON subfolder field differ from the top of
        // the card.
        fs::create_directory(card / "DCIM");
        WriteRecording(card / "DCIM/FILE0001.MOV", {.date = At(10, 0, 0), .gps = {Fix(2503.5, 12130.0, 36, 90)}});
        // A 45 s file after a 60 s one gives the group length 105 s shown by scan.
        WriteRecording(card / "DCIM/FILE0002.MOV", {.date = At(10, 1, 0), .durationMs = 45000});
        // 1280×720 is listed as HD, while the other files show FHD.
        WriteRecording(card / "ABCG0003.MOV", {.date = At(11, 0, 0), .width = 1280, .height = 720});
        // Without owner write permission the file is listed as locked: GM in the text list,
        // lockFlags 3 in JSON.
        fs::permissions(card / "ABCG0003.MOV", fs::perms::owner_write, fs::perm_options::remove);
        // NOTE.MOV does not appear in folder scans, but a scan of the file alone lists it.
        WriteRecording(card / "NOTE.MOV");
    }

    TempFolder card;
};

} // namespace

TEST_F(CardCommands, ScanPrintsBothListsAsTheyShowThem)
{
    // The text output holds the group list and the file list, separated by one empty line.
    const CliResult r = RunCli({"scan", card.Path()}, kTaipei);
    ASSERT_EQ(r.status, 0);
    const std::string root = card.Path() + "/";
    EXPECT_EQ(r.out, "Group\tResolution\tStart Time\tLength\tFile Size\tLock\n"
                     "G0\tFHD\t2012-05-06 10:00:00\t 105 s \t 0 MB\t-\n"
                     "G1\tHD\t2012-05-06 11:00:00\t 60 s \t 0 MB\tGM\n"
                     "\n"
                     "ID\tFile Name\tStart Time\tEnd Time\tFile Size\tFolder\tLock\n"
                     "G0-0\tFILE0001.MOV\t10:00:00\t10:01:00\t 0 MB\t" + root + "DCIM/\t-\n"
                     "G0-1\tFILE0002.MOV\t10:01:00\t10:01:45\t 0 MB\t" + root + "DCIM/\t-\n"
                     "G1-0\tABCG0003.MOV\t11:00:00\t11:01:00\t 0 MB\t" + root + "\tGM\n");
}

TEST_F(CardCommands, ScanAsJson)
{
    const CliResult r = RunCli({"scan", card.Path(), "--json"}, kTaipei);
    ASSERT_EQ(r.status, 0);
    // The JSON file sizes come from the files on disk.
    const auto size = [&](const char* name) { return std::to_string(fs::file_size(card / name)); };
    // rfind(…, 0) == 0 checks the start of the output; totalSize is the sum of the two DCIM files.
    EXPECT_EQ(r.out.rfind("{\"groups\":[{\"index\":0,\"firstFile\":0,\"fileCount\":2,\"totalDurationMs\":105000,"
                          "\"totalSize\":" + std::to_string(fs::file_size(card / "DCIM/FILE0001.MOV") +
                                                            fs::file_size(card / "DCIM/FILE0002.MOV")) +
                              ",\"lockFlags\":0,\"distanceKm\":0.000,\"drivingMs\":0,\"topSpeedKmh\":36,"
                              "\"averageSpeedKmh\":0.0},{\"index\":1,\"firstFile\":2,\"fileCount\":1,",
                          0),
              0u);
    EXPECT_NE(r.out.find("\"lockFlags\":3,\"distanceKm\":0.000,\"drivingMs\":0,\"topSpeedKmh\":0,"
                         "\"averageSpeedKmh\":0.0}],\"files\":[{\"name\":\"FILE0001.MOV\",\"root\":\"" + card.Path() +
                         "/\",\"subfolder\":\"DCIM/\",\"lockFlags\":0,\"groupStart\":1,\"damaged\":false,\"gpsOffset\":"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"startTime\":1336269600,\"durationSeconds\":60,\"durationMs\":60000,\"fileSize\":" +
                         size("DCIM/FILE0001.MOV") + ",\"gpsRate\":0,\"gsensorInfo\":0,\"family\":\"zel\"}"),
              std::string::npos);
    EXPECT_NE(r.out.find("{\"name\":\"ABCG0003.MOV\",\"root\":\"" + card.Path() +
                         "/\",\"subfolder\":\"\",\"lockFlags\":3,\"groupStart\":1,"),
              std::string::npos);
    EXPECT_EQ(r.out.back(), '\n');
}

TEST_F(CardCommands, ScanOfOneFileOrNothing)
{
    // Scanned on its own, the file that fails the name rule is still listed.
    const CliResult one = RunCli({"scan", card / "NOTE.MOV"}, kTaipei);
    ASSERT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("G0-0\tNOTE.MOV\t10:00:00\t10:01:00\t 0 MB\t" + card.Path() + "\t-\n"), std::string::npos);

    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"scan", card / "missing"}, 2},
        {{"scan"}, 2},
        {{"scan", card.Path(), card.Path()}, 2},
        {{"kml", card / "missing.MOV"}, 2},
        {{"gpx"}, 2},
        {{"gpx", card / "DCIM/FILE0001.MOV", "-o"}, 2},
        {{"kml", card / "DCIM"}, 1},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args, kTaipei);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.out, "") << c.args.back();
    }
}

TEST_F(CardCommands, KmlGoesToTheKmlFolderOrWhereAsked)
{
    TempFolder out;
    const std::string recording = card / "DCIM/FILE0001.MOV";
    // The default name joins the base name with the start time in local time.
    const std::string name = "FILE0001_2012_05_06_10-00-00.KML";

    // Without -o, the KML goes under XDG_DOCUMENTS_DIR/ZEL/KML and its path is printed.
    const CliResult byDefault = RunCli({"kml", recording}, kTaipei + " XDG_DOCUMENTS_DIR='" + out.Path() + "'");
    ASSERT_EQ(byDefault.status, 0);
    const std::string path = out / "ZEL/KML/" + name;
    EXPECT_EQ(byDefault.out, path + "\n");
    // Coordinates are written longitude, latitude, altitude.
    EXPECT_NE(ReadText(path).find("<coordinates>\n121.500000,25.058333,0\n\n"), std::string::npos);

    // -o naming an existing folder puts the default file name there; -o naming a file uses that
    // name, even when the option comes before the recording.
    const CliResult intoFolder = RunCli({"kml", recording, "-o", out.Path()}, kTaipei);
    EXPECT_EQ(intoFolder.out, out / name + "\n");
    EXPECT_EQ(ReadText(out / name), ReadText(path));

    const CliResult asFile = RunCli({"kml", "-o", out / "track.kml", recording}, kTaipei);
    EXPECT_EQ(asFile.out, out / "track.kml\n");
    EXPECT_EQ(ReadText(out / "track.kml"), ReadText(path));

    // A missing folder in the -o path fails the run with status 1.
    const CliResult nowhere = RunCli({"kml", recording, "-o", out / "missing/track.kml"}, kTaipei);
    EXPECT_EQ(nowhere.status, 1);
}

TEST_F(CardCommands, GpxIsValidGpx11)
{
    const CliResult r = RunCli({"gpx", card / "DCIM/FILE0001.MOV"}, kTaipei);
    ASSERT_EQ(r.status, 0);
    // 10:00 Taipei time is written as 02:00Z.
    EXPECT_NE(r.out.find("<trkpt lat=\"25.058333\" lon=\"121.500000\">\n        <ele>0</ele>\n"
                         "        <time>2012-05-06T02:00:00Z</time>"),
              std::string::npos);
    // The speed is in metres per second: 36 km/h gives 10.00.
    EXPECT_NE(r.out.find("<gpxtpx:speed>10.00</gpxtpx:speed>\n            <gpxtpx:course>90</gpxtpx:course>"),
              std::string::npos);

    TempFolder out;
    const CliResult written = RunCli({"gpx", card / "DCIM/FILE0001.MOV", "-o", out.Path()}, kTaipei);
    const std::string path = out / "FILE0001_2012_05_06_10-00-00.GPX";
    EXPECT_EQ(written.out, path + "\n");
    EXPECT_EQ(ReadText(path), r.out);

#ifdef TAVREL_XMLLINT
    // Paths are quoted for the shell.
    const std::string check = std::string("'" TAVREL_XMLLINT "' --noout --schema '" TAVREL_GPX_SCHEMA "' '") + path + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
#else
    GTEST_SKIP() << "xmllint is missing (scripts/setup installs it)";
#endif
}
