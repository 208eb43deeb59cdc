/*
 * Builds BlackVue-style videos with the fixture writers, with the GPS text and the 3gf
 * acceleration records either in boxes under a free box of the MOV or as .gps and .3gf files of
 * the same stem beside it. Each video goes through CZel3gpParser, which fills a VideoFileInfo
 * including the telemetry family, and that info is handed to ReadTelemetry. kDrive and kShakes are
 * both the input to the writers and the expected result that ExpectDrive and ExpectShakes compare
 * against. Further tests damage the text, make the side files unreadable, give boxes impossible
 * sizes and compare the decoded fixes with exiftool's.
 */
#include "support/BlackVueWriter.h"
#include "support/Exiftool.h"
#include "support/MovWriter.h"
#include "support/TempFolder.h"

#include "media/CZel3gpParser.h"
#include "media/ReadTelemetry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace fixtures;

namespace {

// 2018-07-23 12:35:00 UTC
constexpr std::int64_t kStartMs = 1532349300000;

// Three reports a second apart; the third lies south and west of zero with a negative altitude, so
// the signs of latitude, longitude and altitude are all checked.
const std::vector<NmeaFix> kDrive = {
    {kStartMs + 400, 37.5665, 126.978, 10.0, 90.0, 35.5},
    {kStartMs + 1400, 37.56651, 126.97812, 20.0, 91.0, 36.0},
    {kStartMs + 2400, -33.8688, -151.2093, 30.0, 270.5, -4.5},
};

// Time in ms, then x, y and z in raw units; ExpectShakes reads 128 raw units as 1 g.
const std::vector<ThreeGfRecord> kShakes = {{0, 128, -64, 0}, {100, 0, 0, -256}, {200, 1, 2, 3}};

// The info target must be set before Parse fills it; a failing Parse only records a test failure,
// and the partly filled info is still returned.
VideoFileInfo Parse(const std::string& path)
{
    VideoFileInfo info;
    CZel3gpParser parser;
    parser.SetInfoTarget(&info);
    EXPECT_EQ(parser.Parse(path), 0);
    return info;
}

// Parse then read, for tests that need nothing from the info in between.
Telemetry Decode(const std::string& path)
{
    return ReadTelemetry(path, Parse(path));
}

// timeMs is expected at 0, 1000 and 2000 although the reports are logged at 400, 1400 and 2400 ms
// past kStartMs, so it counts from the first report; speed is knots times 1.852, e.g. 10 knots
// gives 18.52 km/h.
void ExpectDrive(const Telemetry& t)
{
    ASSERT_EQ(t.fixes.size(), kDrive.size());
    for (std::size_t i = 0; i < kDrive.size(); ++i) {
        SCOPED_TRACE(i);
        const GpsFix& f = t.fixes[i];
        EXPECT_TRUE(f.fix);
        EXPECT_EQ(f.timeMs, static_cast<std::int64_t>(i) * 1000);
        EXPECT_EQ(f.utcMs, kDrive[i].loggedMs);
        EXPECT_NEAR(f.latitude, kDrive[i].latitude, 1e-7);
        EXPECT_NEAR(f.longitude, kDrive[i].longitude, 1e-7);
        EXPECT_NEAR(f.speedKmh, kDrive[i].knots * 1.852, 1e-6);
        EXPECT_NEAR(f.headingDegrees, kDrive[i].course, 1e-9);
        EXPECT_NEAR(f.altitude, kDrive[i].altitude, 1e-9);
    }
}

// Raw values scale by 1/128: 128 gives 1.0, -64 gives -0.5, -256 gives -2.0 and 3 gives 3/128;
// records 100 ms apart give 10 per second.
void ExpectShakes(const Telemetry& t)
{
    ASSERT_EQ(t.accelerations.size(), kShakes.size());
    EXPECT_EQ(t.accelerations[0].timeMs, 0);
    EXPECT_EQ(t.accelerations[1].timeMs, 100);
    EXPECT_DOUBLE_EQ(t.accelerations[0].x, 1.0);
    EXPECT_DOUBLE_EQ(t.accelerations[0].y, -0.5);
    EXPECT_DOUBLE_EQ(t.accelerations[1].z, -2.0);
    EXPECT_DOUBLE_EQ(t.accelerations[2].z, 3.0 / 128);
    EXPECT_DOUBLE_EQ(t.accelerationsPerSecond, 10.0);
}

} // namespace

// With the boxes inside the video, the parser alone must mark the family as BlackVue.
TEST(BlackVueTelemetry, ReadsTheFreeBoxIntoDegreesKmhAndG)
{
    TempFolder folder;
    const std::string path = folder / "20180723_123500_NF.mp4";
    WriteFile(path, BlackVueMov(BlackVueGpsText(kDrive), BlackVue3gf(kShakes)));
    const VideoFileInfo info = Parse(path);
    EXPECT_EQ(info.family, TelemetryFamily::BlackVue);
    const Telemetry t = ReadTelemetry(path, info);
    EXPECT_EQ(t.problem, TelemetryProblem::None);
    ExpectDrive(t);
    ExpectShakes(t);
}

TEST(BlackVueTelemetry, ReadsSideFilesWhenTheVideoHasNoBoxes)
{
    TempFolder folder;
    const std::string path = folder / "20180723_123500_NF.mp4";
    // A plain MOV has no boxes of its own, so the fixes and accelerations can only come from the
    // side files.
    WriteFile(path, MovBytes(PlainMov()));
    const std::string text = BlackVueGpsText(kDrive);
    WriteFile(folder / "20180723_123500_NF.gps", Bytes(text.begin(), text.end()));
    WriteFile(folder / "20180723_123500_NF.3gf", BlackVue3gf(kShakes));
    VideoFileInfo info = Parse(path);
    info.family = TelemetryFamily::BlackVue;  // as the scan marks a video with these side files
    const Telemetry t = ReadTelemetry(path, info);
    ExpectDrive(t);
    ExpectShakes(t);
}

// Each case makes both side files the same way, and none may give a single fix or acceleration.
TEST(BlackVueTelemetry, SideFilesThatCannotBeReadGiveNoTelemetry)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& side);
    };
    const Case cases[] = {
        {"none", [](const std::string&) {}},
        {"a folder", [](const std::string& side) { std::filesystem::create_directory(side); }},
        {"a FIFO", [](const std::string& side) { ASSERT_EQ(::mkfifo(side.c_str(), 0644), 0); }},
        {"a dangling link", [](const std::string& side) { std::filesystem::create_symlink("gone", side); }},
        {"empty", [](const std::string& side) { WriteFile(side, {}); }},
    };
    // A fresh folder per case keeps the side files of one case from being seen by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder / "20180723_123500_NF.mp4";
        WriteFile(path, MovBytes(PlainMov()));
        c.make(folder / "20180723_123500_NF.gps");
        c.make(folder / "20180723_123500_NF.3gf");
        VideoFileInfo info = Parse(path);
        info.family = TelemetryFamily::BlackVue;
        const Telemetry t = ReadTelemetry(path, info);
        EXPECT_TRUE(t.fixes.empty());
        EXPECT_TRUE(t.accelerations.empty());
        EXPECT_EQ(t.problem, TelemetryProblem::NoTelemetry);
    }
}

// The text is cut at the bracketed logged time of reports 1 and 2: first is report 0, second is
// report 1 alone, rest runs from report 1 to the end.
TEST(BlackVueTelemetry, DamagedLinesAreSkippedAndTheRestKept)
{
    const std::string good = BlackVueGpsText(kDrive);
    const std::size_t secondReport = good.find("[" + std::to_string(kDrive[1].loggedMs) + "]");
    const std::string first = good.substr(0, secondReport);
    const std::string rest = good.substr(secondReport);
    const std::string second = rest.substr(0, rest.find("[" + std::to_string(kDrive[2].loggedMs) + "]"));
    std::string flipped = second;
    // Toggles the lowest bit of one character inside the RMC sentence of report 1, keeping its
    // length.
    flipped[flipped.find("GPRMC") + 20] ^= 1;
    struct Case {
        const char* what;
        std::string text;
        std::size_t fixes;
        std::size_t last;  // the report of kDrive that ends the track
    };
    // A damaged report 1 leaves two fixes ending at report 2, still at 2000 ms; a broken extra
    // line before rest leaves all three; the last sentence cut short ends the track at report 1.
    // The noise string is built with its length so its zero bytes stay in it.
    const Case cases[] = {
        {"a byte changed in the second RMC", first + flipped + rest.substr(second.size()), 2, 2},
        {"binary noise between reports", first + std::string("\x01\xff[12]$\0\0GPRMC,\n", 16) + rest, 3, 2},
        {"a line without its time", first + NmeaRmc(kDrive[1]) + "\n" + rest, 3, 2},
        {"a time that is not a number", first + "[12x4]" + NmeaRmc(kDrive[1]) + "\n" + rest, 3, 2},
        {"a time of absurd length", first + "[" + std::string(40, '9') + "]" + NmeaRmc(kDrive[1]) + "\n" + rest, 3, 2},
        {"a line cut short", first + "[1532349301000]$GPRMC,12350\n" + rest, 3, 2},
        {"carriage returns and padding", first + "\r\n" + rest + std::string(64, '\0'), 3, 2},
        {"the last RMC cut short", good.substr(0, good.rfind("GPRMC") + 10), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder / "20180723_123500_NF.mp4";
        WriteFile(path, BlackVueMov(c.text, {}));
        const Telemetry t = Decode(path);
        ASSERT_EQ(t.fixes.size(), c.fixes);
        // Safe to read back() because the ASSERT above returned on a wrong count, and no case
        // expects zero fixes.
        EXPECT_NEAR(t.fixes.back().latitude, kDrive[c.last].latitude, 1e-7);
        EXPECT_EQ(t.fixes.back().timeMs, static_cast<std::int64_t>(c.last) * 1000);
    }
}

// A report without a valid position stays in the track as a no-fix with its logged time, and still
// sets the time origin: the next report lands at 1000 ms.
TEST(BlackVueTelemetry, ReportsWithoutPositionAreKeptAsNoFix)
{
    NmeaFix searching = kDrive[0];
    searching.valid = false;
    TempFolder folder;
    const std::string path = folder / "20180723_123500_NF.mp4";
    WriteFile(path, BlackVueMov(BlackVueGpsText({searching, kDrive[1]}), {}));
    const Telemetry t = Decode(path);
    ASSERT_EQ(t.fixes.size(), 2u);
    EXPECT_FALSE(t.fixes[0].fix);
    EXPECT_EQ(t.fixes[0].utcMs, searching.loggedMs);
    EXPECT_TRUE(t.fixes[1].fix);
    EXPECT_EQ(t.fixes[1].timeMs, 1000);
}

// Box sizes larger than the file, far beyond any file, or below a box header must not stop the
// reader; the readable gps text still gives all three fixes.
TEST(BlackVueTelemetry, HostileBoxesAreBounded)
{
    const std::string text = BlackVueGpsText(kDrive);
    const Bytes gpsBytes(text.begin(), text.end());
    const Bytes shakes = BlackVue3gf(kShakes);
    Bytes cutRecord = shakes;
    // 25 bytes keep whole records only as far as two; the third, cut inside, is expected to be
    // dropped.
    cutRecord.resize(25);
    struct Case {
        const char* what;
        std::vector<Box> free;
        std::size_t fixes;
        std::size_t accelerations;
    };
    const Case cases[] = {
        {"gps box claiming more than the file", {Leaf("gps ", gpsBytes).WithSize(0x7FFFFFF0), Leaf("3gf ", shakes)}, 3, 0},
        {"3gf box claiming 2^63 bytes", {Leaf("gps ", gpsBytes), Leaf("3gf ", shakes).WithLargeSize(1ULL << 63)}, 3, 3},
        {"3gf cut inside a record", {Leaf("gps ", gpsBytes), Leaf("3gf ", cutRecord)}, 3, 2},
        {"a child of size below its header", {Leaf("gps ", gpsBytes), Leaf("3gf ", shakes).WithSize(3)}, 3, 0},
        {"thousands of empty children first", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Box> children = c.free;
        // An empty free list marks the last case: 5000 empty cprt boxes placed before gps and 3gf,
        // from which nothing is expected.
        if (children.empty()) {
            children.assign(5000, Leaf("cprt"));
            children.push_back(Leaf("gps ", gpsBytes));
            children.push_back(Leaf("3gf ", shakes));
        }
        TempFolder folder;
        const std::string path = folder / "20180723_123500_NF.mp4";
        // The free container comes after mdat, so its children are reached only by walking the
        // top-level boxes.
        WriteFile(path, MovBytes({Ftyp(), Moov({VideoTrak(1000, 60000, 1920, 1080)}), Mdat(64), Container("free", children)}));
        const Telemetry t = Decode(path);
        EXPECT_EQ(t.fixes.size(), c.fixes);
        EXPECT_EQ(t.accelerations.size(), c.accelerations);
    }
}

// Free boxes of zero padding, or holding only a skip box, must not make the file look BlackVue.
TEST(BlackVueTelemetry, PaddingFreeBoxesAreNotThisFamily)
{
    TempFolder folder;
    const std::string path = folder / "FILE0001.MOV";
    WriteFile(path, MovBytes({Ftyp(), Leaf("free", Bytes(64, 0)), Container("free", {Leaf("skip")}),
                              Moov({VideoTrak(1000, 60000, 1920, 1080)}), Mdat(64)}));
    EXPECT_EQ(Parse(path).family, TelemetryFamily::None);
}

// exiftool reads the same boxes: every fixture decodes to its fixes.
TEST(BlackVueTelemetry, AgreesWithExiftool)
{
    // The second file begins with a no-fix report, which the comparison below leaves out.
    NmeaFix searching = kDrive[0];
    searching.valid = false;
    std::vector<NmeaFix> long_drive;
    // 120 reports, each 123 ms past its whole second, moving north and west with growing speed,
    // course and altitude.
    for (int i = 0; i < 120; ++i)
        long_drive.push_back({kStartMs + i * 1000 + 123, 51.5 + i * 1e-4, -0.12 - i * 3e-4, i * 0.37, i * 3.0, 10.0 + i});
    const std::vector<std::pair<std::string, std::string>> files = {
        {"20180723_123500_NF.mp4", BlackVueGpsText(kDrive)},
        {"20180723_123600_NF.mp4", BlackVueGpsText({searching, kDrive[1], kDrive[2]})},
        {"20180723_123700_EF.mp4", BlackVueGpsText(long_drive)},
    };
    TempFolder folder;
    std::vector<std::string> paths;
    for (const auto& [name, text] : files) {
        paths.push_back(folder / name);
        WriteFile(paths.back(), BlackVueMov(text, BlackVue3gf(kShakes)));
    }
    const auto expected = ExiftoolFixes(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(files[i].first);
        std::vector<GpsFix> fixes = Decode(paths[i]).fixes;
        // Only reports with a fix are compared, so no-fix entries are removed before counts and
        // values are matched in order.
        std::erase_if(fixes, [](const GpsFix& f) { return !f.fix; });
        const auto found = expected.find(files[i].first);
        ASSERT_NE(found, expected.end());
        ASSERT_EQ(fixes.size(), found->second.size());
        for (std::size_t k = 0; k < fixes.size(); ++k) {
            EXPECT_NEAR(fixes[k].latitude, found->second[k].latitude, 1e-6);
            EXPECT_NEAR(fixes[k].longitude, found->second[k].longitude, 1e-6);
            // Speed gets a wider margin, 0.05 km/h, than the 1e-6 degrees allowed for position.
            EXPECT_NEAR(fixes[k].speedKmh, found->second[k].speed, 0.05);
        }
    }
}
