/*
 * Drives probe and track, and in some tests kml, gpx and scan, on hand-built MOV and AVI bytes. It
 * checks the keys and values of the JSON probe line, the family and reason fields, and the CSV and
 * JSON track output with its on-route flags and dropped count. It also checks that runs end on a
 * FIFO, on a box size that loops the walk, and on a read error from a FUSE mount that fails reads
 * past an offset. Files are assembled from box builders such as Ftyp, Moov and GpsBox and written
 * into a TempFolder or onto the mount.
 */
#include "RunCli.h"

#include "support/AviWriter.h"
#include "support/CFuseMount.h"
#include "support/MovWriter.h"
#include "support/TelemetryBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace fixtures;

namespace {

// Every probe line must carry each of these keys, even for a file the parser refuses.
const char* const kKeys[] = {"path", "result", "gpsOffset", "gpsSize", "gsensorOffset", "gsensorSize", "width",
                             "height", "startTime", "durationSeconds", "durationMs", "fileSize", "gpsRate",
                             "gsensorInfo", "family"};

// Splits on '\n' without an empty last piece: "a\nb\n" gives {"a", "b"} and empty text gives no
// lines. The break matters because end + 1 on npos would wrap to 0 and start over.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
    }
    return lines;
}

} // namespace

TEST(ProbeCommand, OneObjectPerFileWithTheParserTheNameSelects)
{
    TempFolder card;
    // GpsRateBox(10) shows as gpsRate 10, and VideoTrak(600, 36000, …) as 36000 / 600 = 60 s, the
    // durationMs 60000 checked below.
    WriteFile(card / "FILE0001.MOV", MovBytes({Ftyp(), GpsRateBox(10), Moov({VideoTrak(600, 36000, 1920, 1080)})}));
    WriteFile(card / "FILE0002.AVI", AviBytes(PlainAvi()));
    // The AVI parser is chosen only for the exact upper-case extension.
    WriteFile(card / "file0003.avi", AviBytes(PlainAvi()));
    // Status 1 comes from the refused lower-case file; the other two parse.
    const CliResult r = RunCli({"probe", card / "FILE0001.MOV", card / "FILE0002.AVI", card / "file0003.avi"}, "TZ=UTC");
    // The file the parser refuses is a failed input; its facts are still shown.
    ASSERT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.out);
    // One line per input, refused file included.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        for (const char* key : kKeys)
            EXPECT_NE(line.find(std::string("\"") + key + "\":"), std::string::npos) << key << " in " << line;
    EXPECT_NE(lines[0].find("\"result\":0,"), std::string::npos);
    EXPECT_NE(lines[0].find("\"width\":1920,\"height\":1080,"), std::string::npos);
    EXPECT_NE(lines[0].find("\"durationMs\":60000,"), std::string::npos);
    EXPECT_NE(lines[0].find("\"gpsRate\":10,"), std::string::npos);
    EXPECT_NE(lines[1].find("\"durationSeconds\":59,\"durationMs\":59999,"), std::string::npos);
    // The refused file reports result -1 with zero offsets and a zero file size.
    EXPECT_NE(lines[2].find("\"result\":-1,\"gpsOffset\":0,"), std::string::npos);
    EXPECT_NE(lines[2].find("\"fileSize\":0,"), std::string::npos);
}

// The container gives no time; the name does, on the camera's local clock.
TEST(ProbeCommand, ATimeFromAnotherFamilysName)
{
    TempFolder card;
    // No date box, so only the name can supply a start time.
    const Bytes bare = MovBytes({Ftyp(), Moov({VideoTrak(600, 36000, 1920, 1080)})});
    WriteFile(card / "20240501_101500_NF.mp4", bare);
    WriteFile(card / "FILE0001.MOV", bare);
    const CliResult r = RunCli({"probe", card / "20240501_101500_NF.mp4", card / "FILE0001.MOV"}, "TZ=Asia/Taipei");
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    // The mp4 name's clock time is read as Taipei local time; FILE0001.MOV has none, so its
    // startTime is 0.
    EXPECT_NE(lines[0].find("\"startTime\":1714529700,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"startTime\":0,"), std::string::npos) << lines[1];
}

TEST(ProbeCommand, NamesTheFamilyAndWhyThereIsNoRoute)
{
    TempFolder card;
    GpsSample searching = Fix(2503.5, 12130.0);
    // Zero flags mark a sample without a fix, which gives the reason "no fix".
    searching.flags = 0;
    const Box video = Moov({VideoTrak(600, 36000, 1920, 1080)});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* fields;  // what the line ends with
    } cases[] = {
        {"FILE0001.MOV", MovBytes({Ftyp(), GpsBox(GpsPayload({Fix(2503.5, 12130.0)})), video}), "\"family\":\"zel\"}"},
        {"FILE0002.MOV", MovBytes({Ftyp(), video}), "\"family\":\"none\",\"reason\":\"no telemetry\"}"},
        {"FILE0003.MOV", MovBytes({Ftyp(), GpsBox(GpsPayload({searching, searching})), video}),
         "\"family\":\"zel\",\"reason\":\"no fix\"}"},
        {"FILE0004.MOV", MovBytes({Ftyp(), GSensorBox(GSensorPayload({{1, 2, 90}})), video}),
         "\"family\":\"zel\",\"reason\":\"no telemetry\"}"},
        {"FILE0005.AVI", AviBytes({Hdrl(33333, 1800, 1280, 720), AviGps(GpsPayload({Fix(2503.5, 12130.0)})), Movi(8)}),
         "\"family\":\"zel\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(card / c.name, c.bytes);
        const CliResult r = RunCli({"probe", card / c.name}, "TZ=UTC");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.ends_with(std::string(c.fields) + "\n")) << r.out;
    }
}

TEST(ProbeCommand, UsageErrors)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, 2},
        {{"probe"}, 2},
        {{"probe", "/no/such/file.MOV"}, 2},
        {{"frobnicate"}, 2},
        {{"track"}, 2},
        {{"track", "a", "b"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Each of these is a usage error, status 2.
        EXPECT_EQ(RunCli(args).status, c.status) << (args.empty() ? "" : args[0]);
    }
}

TEST(TrackCommand, DecodesRecordsAtTheirPlayingTimes)
{
    TempFolder card;
    // The first fix is dated and moving at 88 km/h heading 90; the second is 0.1 minute further
    // north, which is 25.060000.
    const Bytes gps = GpsPayload({Dated(Fix(2503.5, 12130.0, 88, 90), 2012, 5, 6, 10, 20, 30), Fix(2503.6, 12130.0)});
    const Bytes gsen = GSensorPayload({{-90, 0, 90}, {0, 45, 90}});
    // GPS at rate 10 spaces fixes 100 ms apart and the G-sensor at rate 20 spaces samples 50 ms
    // apart, as the ms columns show.
    WriteFile(card / "FILE0001.MOV", MovBytes({Ftyp(), GpsRateBox(10), GpsBox(gps), GSensorRateBox(20),
                                                GSensorBox(gsen), Moov({VideoTrak(600, 36000, 1920, 1080)})}));
    const CliResult csv = RunCli({"track", card / "FILE0001.MOV"});
    ASSERT_EQ(csv.status, 0);
    const std::vector<std::string> lines = Lines(csv.out);
    // Rows 0 and 3 are not checked; rows 1–2 are the fixes and 4–5 the G-sensor samples.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "0,0,1,25.058333,121.500000,0,88,90,2012-05-06 10:20:30");
    EXPECT_EQ(lines[2], "1,100,1,25.060000,121.500000,0,0,0,");
    // Raw values scale by 1/90 g: -90 gives -1.0000 and 45 gives 0.5000.
    EXPECT_EQ(lines[4], "0,0,-1.0000,0.0000,1.0000");
    EXPECT_EQ(lines[5], "1,50,0.0000,0.5000,1.0000");

    const CliResult json = RunCli({"track", card / "FILE0001.MOV", "--json"});
    ASSERT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("{\"index\":0,\"ms\":0,\"fix\":1,\"onRoute\":true,\"latitude\":25.058333,"
                            "\"longitude\":121.500000,\"altitude\":0,\"speedKmh\":88,\"headingDeg\":90,"
                            "\"datetime\":\"2012-05-06 10:20:30\"}"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("{\"index\":1,\"ms\":50,\"x\":0.0000,\"y\":0.5000,\"z\":1.0000}"), std::string::npos);
    // The second fix lies 185 m on a tenth of a second later: off the route.
    EXPECT_NE(json.out.find("{\"index\":1,\"ms\":100,\"fix\":1,\"onRoute\":false,"), std::string::npos);
    // Only the second fix is off the route.
    EXPECT_TRUE(json.out.ends_with("],\"dropped\":1}\n")) << json.out;

    WriteFile(card / "BAD00001.MOV", Bytes(16, 0));
    // Sixteen zero bytes are no recording, so track fails with status 1.
    EXPECT_EQ(RunCli({"track", card / "BAD00001.MOV"}).status, 1);
}

// Rows a camera's ring buffer left behind from an earlier drive: the
// receiver's time goes back. They stay in the listing, off the route.
TEST(TrackCommand, CountsTheFixesDroppedFromTheRoute)
{
    TempFolder card;
    // The third row goes back in time to 9:00:00, and the fourth has latitude 95, out of range;
    // both stay listed but off the route.
    const Bytes gps = GpsPayload({Dated(Fix(2503.5, 12130.0), 2012, 5, 6, 10, 20, 30),
                                  Dated(Fix(2503.51, 12130.0), 2012, 5, 6, 10, 20, 31),
                                  Dated(Fix(2503.5, 12130.0), 2012, 5, 6, 9, 0, 0),
                                  Dated(Fix(9503.5, 12130.0), 2012, 5, 6, 10, 20, 33)});
    WriteFile(card / "FILE0001.MOV", MovBytes({Ftyp(), GpsBox(gps), Moov({VideoTrak(600, 36000, 1920, 1080)})}));
    const CliResult json = RunCli({"track", card / "FILE0001.MOV", "--json"}, "TZ=UTC");
    ASSERT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("{\"index\":1,\"ms\":1000,\"fix\":1,\"onRoute\":true,"), std::string::npos);
    EXPECT_NE(json.out.find("{\"index\":2,\"ms\":2000,\"fix\":1,\"onRoute\":false,"), std::string::npos);
    EXPECT_NE(json.out.find("{\"index\":3,\"ms\":3000,\"fix\":1,\"onRoute\":false,\"latitude\":95.058333,"),
              std::string::npos);
    // Those two rows make the dropped count 2.
    EXPECT_TRUE(json.out.ends_with(",\"dropped\":2}\n")) << json.out;
}

TEST(TrackCommand, AFifoNamedLikeARecordingIsAFailedInputNotAHang)
{
    TempFolder card;
    const std::string fifo = card / "FILE0001.MOV";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening the FIFO for reading would wait for a writer for ever; the
    // time-out (status 124) ends such a run.
    EXPECT_EQ(RunCli({"track", fifo}, "timeout 20").status, 1);
}

TEST(EveryCommand, EndsOnABoxSizeThatWrapsTheWalk)
{
    // A GPS box whose 64-bit size steps the walk back onto the box before it.
    TempFolder card;
    const std::string file = card / "FILE0001.MOV";
    // Added to the GPS box's offset, the 64-bit size wraps modulo 2^64 to 48 bytes back. That is
    // the start of the free box: a 40-byte payload under an 8-byte standard header.
    WriteFile(file, MovBytes({Ftyp(), Moov({VideoTrak(600, 36000, 1920, 1080)}), Leaf("free", Bytes(40, 0)),
                              GpsBox(GpsPayload({Fix(2503.5, 12130.0)})).WithLargeSize(0xFFFF'FFFF'FFFF'FFD0u)}));
    const std::vector<std::vector<std::string>> runs = {
        {"probe", file}, {"track", file}, {"kml", file, "-o", "-"}, {"gpx", file, "-o", "-"}, {"scan", card.Path()}};
    for (const auto& args : runs) {
        SCOPED_TRACE(args[0]);
        // The time-out (status 124) ends a run that would go round for ever.
        EXPECT_EQ(RunCli(args, "TZ=UTC timeout 20").status, 0);
    }
}

TEST(TrackCommands, AReadErrorInTheTelemetryFailsTheRun)
{
    // The parse reads only the GPS box's header; the read error lies inside
    // its payload, which the commands read next.
    const Bytes bytes = MovBytes({Ftyp(), DateBox("2012-05-06 10:00:00"), Moov({VideoTrak(1000, 60000, 1920, 1080)}),
                                  GpsBox(GpsPayload(std::vector<GpsSample>(8000, Fix(2503.5, 12130.0))))});
    const std::string gpsBox = "gps0";
    // Offset just past the four-byte "gps0" type, where the GPS payload begins.
    const auto payload = std::search(bytes.begin(), bytes.end(), gpsBox.begin(), gpsBox.end()) - bytes.begin() + 4;
    // Reads fail from 128 KiB into the payload onward.
    auto card = CFuseMount::VfatLike({.failReadsFrom = payload + 128 * 1024});
    TAVREL_REQUIRE_FUSE(card);
    // Written through the backing folder, which does not fail, and read through the mount, which
    // does.
    WriteFile(card->BackingPath() + "/FILE0001.MOV", bytes);
    const std::string file = card->Path() + "/FILE0001.MOV";
    const CliResult probe = RunCli({"probe", file});
    // Probe still succeeds, and its reason gives the payload's start offset as the damage point.
    EXPECT_EQ(probe.status, 0);
    EXPECT_NE(probe.out.find("\"reason\":\"damaged at offset " + std::to_string(payload) + "\""), std::string::npos)
        << probe.out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"track", file}, {"kml", file, "-o", "-"}, {"gpx", file, "-o", "-"}}) {
        SCOPED_TRACE(args[0]);
        const CliResult r = RunCli(args, "TZ=UTC");
        // Each command that reads the payload fails with status 1 and prints nothing.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
    }
}
