/*
 * Writes files in each NovatekLayout with the support writer, parses them with the parser chosen
 * for a date-style file name, and checks the family, start time and telemetry that ReadTelemetry
 * returns. Plain layouts must give ThreeSeconds back within float precision, and ciphered layouts
 * must report Encrypted with nothing decoded. Damage to index entries, blocks or the file's end
 * costs only the blocks affected, and Damaged with an offset is reported only when no block is
 * left. Files without an index become this family only through a block near the start of mdat, and
 * ExiftoolFixes serves as an outside check of the decoded fixes.
 */
#include "support/Exiftool.h"
#include "support/NovatekWriter.h"
#include "support/ParseFile.h"
#include "support/TempFolder.h"

#include "media/ReadTelemetry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

constexpr std::int64_t kFirstUtcSeconds = 1623508200;  // 2021-06-12 14:30:00 UTC

// Degrees whose minutes are binary fractions: the 32-bit floats of the
// cameras hold them exactly, so every layout must return them unchanged.
std::vector<NovatekPoint> ThreeSeconds()
{
    // Point a is the base, and b and c are copied from it, so the fields they leave alone keep a's
    // values. That includes c's speed and accelerations and the altitude of both.
    NovatekPoint a;
    a.latitude = 48 + 7.0625 / 60;
    a.longitude = 11 + 34.5 / 60;
    a.speedKmh = 10 * 1.852;
    a.heading = 90.5;
    a.altitude = 250.5;
    a.ax = 0.5;
    a.ay = -0.25;
    a.az = 1;
    NovatekPoint b = a;
    b.second = 1;
    b.latitude = -(33 + 52.25 / 60);
    b.longitude = -(151 + 12.125 / 60);
    b.speedKmh = 20 * 1.852;
    b.heading = 270.25;
    b.ax = -1.5;
    NovatekPoint c = a;
    c.second = 2;
    c.latitude = 48 + 7.125 / 60;
    return {a, b, c};
}

// Keeps the parse result as well as the info, because some tests assert the result and the helper
// below does not.
struct Decoded {
    ParseOutcome parse;
    Telemetry telemetry;
};

// The parse result is stored rather than checked, and ReadTelemetry runs whatever it was.
Decoded ParseAndDecode(const Bytes& bytes)
{
    TempFolder folder;
    const std::string path = folder / "2021_0612_143000_001.MP4";
    WriteFile(path, bytes);
    Decoded out;
    auto parser = ParserForName(path);
    parser->SetInfoTarget(&out.parse.info);
    out.parse.result = parser->Parse(path);
    out.telemetry = ReadTelemetry(path, out.parse.info);
    return out;
}

// What each layout stores. For a field marked false, the decoded value must be 0, or the
// accelerations list must be empty.
struct PlainCase {
    NovatekLayout layout;
    bool dated;         // records carry their date
    bool altitude;      // the layout stores one
    bool heading;       // the layout stores one
    bool accelerations; // readings in a documented scale
};

const PlainCase kPlainCases[] = {
    {NovatekLayout::Classic, true, false, true, false},
    {NovatekLayout::ClassicWithDoubles, true, true, true, false},
    {NovatekLayout::NmeaText, true, true, true, true},
    {NovatekLayout::A119v3, true, false, true, true},
    {NovatekLayout::SouthHeading, true, false, true, false},
    {NovatekLayout::DateFirst, true, true, true, true},
    {NovatekLayout::Doubles, true, false, true, true},
    {NovatekLayout::IntegerDegrees, true, true, false, false},
    {NovatekLayout::ClassicFound, true, false, true, false},
    {NovatekLayout::FloatsWithAccel, true, false, true, true},
    {NovatekLayout::Timeless, false, false, true, false},
    {NovatekLayout::EarlyDoubles, true, false, true, true},
    {NovatekLayout::BigEndianRecords, true, false, true, false},
};

TEST(NovatekTelemetry, DecodesEveryPlainLayoutWithAndWithoutIndex)
{
    const std::vector<NovatekPoint> points = ThreeSeconds();
    for (const PlainCase& c : kPlainCases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        const Decoded d = ParseAndDecode(NovatekMov(c.layout, points));
        ASSERT_EQ(d.parse.result, 0);
        EXPECT_EQ(d.parse.info.family, TelemetryFamily::Novatek);
        // The index is named when there is one; else "mdat", to be searched.
        EXPECT_EQ(d.parse.info.gpsSize != 0, IsListedLayout(c.layout));
        // Undated layouts give startTime 0 and utcMs 0, while timeMs still counts whole seconds
        // from the first record.
        EXPECT_EQ(d.parse.info.startTime, c.dated ? kFirstUtcSeconds : 0);
        const Telemetry& t = d.telemetry;
        EXPECT_EQ(t.problem, TelemetryProblem::None);
        ASSERT_EQ(t.fixes.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const GpsFix& f = t.fixes[i];
            EXPECT_TRUE(f.fix);
            EXPECT_EQ(f.timeMs, static_cast<std::int64_t>(i) * 1000);
            EXPECT_EQ(f.utcMs, c.dated ? (kFirstUtcSeconds + static_cast<std::int64_t>(i)) * 1000 : 0);
            EXPECT_NEAR(f.latitude, points[i].latitude, 1e-6);
            EXPECT_NEAR(f.longitude, points[i].longitude, 1e-6);
            EXPECT_NEAR(f.speedKmh, points[i].speedKmh, 0.02);
            EXPECT_NEAR(f.headingDegrees, c.heading ? points[i].heading : 0, 0.01);
            EXPECT_NEAR(f.altitude, c.altitude ? points[i].altitude : 0, 1e-6);
        }
        if (c.accelerations) {
            ASSERT_EQ(t.accelerations.size(), points.size());
            // One reading per one-second record gives a rate of 1 per second, with each reading at
            // its record's second.
            EXPECT_DOUBLE_EQ(t.accelerationsPerSecond, 1);
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_EQ(t.accelerations[i].timeMs, static_cast<std::int64_t>(i) * 1000);
                EXPECT_DOUBLE_EQ(t.accelerations[i].x, points[i].ax);
                EXPECT_DOUBLE_EQ(t.accelerations[i].y, points[i].ay);
                EXPECT_DOUBLE_EQ(t.accelerations[i].z, points[i].az);
            }
        } else {
            EXPECT_TRUE(t.accelerations.empty());
        }
    }
}

// Layouts that hold several records in one block.
TEST(NovatekTelemetry, ReadsEveryRecordOfABlock)
{
    const std::vector<NovatekPoint> points = ThreeSeconds();
    for (const NovatekLayout layout : {NovatekLayout::Timeless, NovatekLayout::BigEndianRecords}) {
        SCOPED_TRACE(static_cast<int>(layout));
        NovatekRecording r;
        r.index = false;
        r.blocks = {NovatekMultiBlock(layout, points)};
        const Telemetry t = ParseAndDecode(NovatekMov(r)).telemetry;
        ASSERT_EQ(t.fixes.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(t.fixes[i].latitude, points[i].latitude, 1e-6);
            EXPECT_NEAR(t.fixes[i].longitude, points[i].longitude, 1e-6);
        }
        // Undated records share their block's second.
        const std::int64_t second = layout == NovatekLayout::Timeless ? 333 : 1000;
        // Timeless spreads its three records over the block's second, so the second record is at
        // 1000 × 1 / 3 = 333 ms. BigEndianRecords keep each record's own second, 1000 ms.
        EXPECT_EQ(t.fixes[1].timeMs, second);
    }
}

TEST(NovatekTelemetry, ReportsEncryptedLayoutsWithoutGuessing)
{
    for (const NovatekLayout layout : {NovatekLayout::XorText, NovatekLayout::ShiftedText,
                                       NovatekLayout::CipheredDoubles, NovatekLayout::Eachpai,
                                       NovatekLayout::CipheredPositions, NovatekLayout::AtcRing}) {
        SCOPED_TRACE(static_cast<int>(layout));
        const Decoded d = ParseAndDecode(NovatekMov(layout, ThreeSeconds()));
        ASSERT_EQ(d.parse.result, 0);
        EXPECT_EQ(d.parse.info.family, TelemetryFamily::Novatek);
        // A ciphered layout yields no fix and no reading, and the problem names the reason
        // instead.
        EXPECT_EQ(d.telemetry.problem, TelemetryProblem::Encrypted);
        EXPECT_TRUE(d.telemetry.fixes.empty());
        EXPECT_TRUE(d.telemetry.accelerations.empty());
    }
}

// A second without satellites keeps its place in time but has no position.
TEST(NovatekTelemetry, KeepsVoidSecondsWithoutPosition)
{
    std::vector<NovatekPoint> points = ThreeSeconds();
    points[1].fix = false;
    // The middle point has no fix, which must show in its fix only and leave the points around it
    // untouched.
    const Telemetry t = ParseAndDecode(NovatekMov(NovatekLayout::Classic, points)).telemetry;
    ASSERT_EQ(t.fixes.size(), 3u);
    EXPECT_FALSE(t.fixes[1].fix);
    EXPECT_EQ(t.fixes[1].timeMs, 1000);
    EXPECT_EQ(t.fixes[1].latitude, 0);
    EXPECT_TRUE(t.fixes[2].fix);
}

// A damaged float reads as NaN, which range checks downstream cannot catch.
TEST(NovatekTelemetry, NonFiniteValuesLeaveNoPosition)
{
    NovatekRecording r;
    for (const NovatekPoint& p : ThreeSeconds())
        r.blocks.push_back(NovatekBlock(NovatekLayout::Classic, p));
    // Bytes 76 to 79 hold the second block's latitude float, and all bits set is a NaN. That
    // second loses its position but keeps its time, and the next block still decodes.
    std::memset(r.blocks[1].data() + 76, 0xff, 4);  // latitude
    const Telemetry t = ParseAndDecode(NovatekMov(r)).telemetry;
    ASSERT_EQ(t.fixes.size(), 3u);
    EXPECT_FALSE(t.fixes[1].fix);
    EXPECT_EQ(t.fixes[1].latitude, 0);
    EXPECT_EQ(t.fixes[1].timeMs, 1000);
    EXPECT_TRUE(t.fixes[2].fix);
}

// The A119v3 firmware writes years since 2000 with UTC, and whole years
// with the camera's local clock.
TEST(NovatekTelemetry, ConvertsWholeYearsFromLocalTime)
{
    UseTimeZone("Europe/Berlin");
    NovatekRecording r;
    for (const NovatekPoint& p : ThreeSeconds()) {
        Bytes block = NovatekBlock(NovatekLayout::A119v3, p);
        // The year field at bytes 28 and 29 is overwritten, little-endian, with the whole year,
        // which makes the decoder read the clock as local time.
        block[28] = 2021 & 0xff;
        block[29] = 2021 >> 8;
        r.blocks.push_back(block);
    }
    const Decoded d = ParseAndDecode(NovatekMov(r));
    ASSERT_EQ(d.telemetry.fixes.size(), 3u);
    // Read as local summer time two hours ahead of UTC, the true instant is 7200 s earlier, both
    // for the fixes and for the start time.
    EXPECT_EQ(d.telemetry.fixes[0].utcMs, (kFirstUtcSeconds - 2 * 3600) * 1000);  // summer time
    EXPECT_EQ(d.parse.info.startTime, kFirstUtcSeconds - 2 * 3600);
}

// Filler that matches no layout, used to push the real block further into mdat.
Bytes Garbage(std::size_t size) { return Bytes(size, 0x5a); }

// spoil changes the recording before its bytes are written, either by editing the index entries
// through editIndex or the count field, or by damaging a block. latitudes names the fixes that
// must survive.
struct BadIndexCase {
    const char* what;
    std::function<void(NovatekRecording&)> spoil;
    std::vector<double> latitudes;  // of the fixes kept, in order
};

TEST(NovatekTelemetry, SkipsBadEntriesAndKeepsTheRest)
{
    const std::vector<NovatekPoint> points = ThreeSeconds();
    const double a = points[0].latitude, b = points[1].latitude, c = points[2].latitude;
    // An entry outside the file, one that is too small, or one that points at something else costs
    // only that entry. Entries listed twice or pointing at one block are read once. A count above
    // the entries is limited to them, and a count below them cuts the list short.
    const BadIndexCase cases[] = {
        {"entry past the end of the file",
         [](NovatekRecording& r) { r.editIndex = [](auto& e) { e[1].offset = 0xFFFFFF00u; }; }, {a, c}},
        {"entry reaching past the end of the file",
         [](NovatekRecording& r) { r.editIndex = [](auto& e) { e[1].size = 0xFFFFFFFFu; }; }, {a, c}},
        {"entry too small for any layout",
         [](NovatekRecording& r) { r.editIndex = [](auto& e) { e[1].size = 40; }; }, {a, c}},
        {"entry listed again", [](NovatekRecording& r) { r.editIndex = [](auto& e) { e.push_back(e[0]); e.push_back(e[1]); }; },
         {a, b, c}},
        {"entries pointing at one block",
         [](NovatekRecording& r) { r.editIndex = [](auto& e) { e[1] = e[0]; e[2] = e[0]; }; }, {a}},
        {"count beyond the entries", [](NovatekRecording& r) { r.indexCount = 0xFFFFFFFFu; }, {a, b, c}},
        {"count below the entries", [](NovatekRecording& r) { r.indexCount = 2; }, {a, b}},
        {"entry at something else",
         [](NovatekRecording& r) { r.editIndex = [](auto& e) { e[1].offset -= 0x4000; }; }, {a, c}},
        {"damaged block", [](NovatekRecording& r) { std::memset(r.blocks[1].data() + 12, 0xee, 200); }, {a, c}},
    };
    for (const BadIndexCase& k : cases) {
        SCOPED_TRACE(k.what);
        NovatekRecording r;
        for (const NovatekPoint& p : points)
            r.blocks.push_back(NovatekBlock(NovatekLayout::Classic, p));
        k.spoil(r);
        const Decoded d = ParseAndDecode(NovatekMov(r));
        ASSERT_EQ(d.parse.info.family, TelemetryFamily::Novatek);
        // Dropped entries are no problem for the track as long as at least one fix remains.
        EXPECT_EQ(d.telemetry.problem, TelemetryProblem::None);
        ASSERT_EQ(d.telemetry.fixes.size(), k.latitudes.size());
        for (std::size_t i = 0; i < k.latitudes.size(); ++i)
            EXPECT_NEAR(d.telemetry.fixes[i].latitude, k.latitudes[i], 1e-6);
    }
}

TEST(NovatekTelemetry, TruncatedFileKeepsTheBlocksItStillHolds)
{
    NovatekRecording r;
    // With moov first, the index comes before the blocks, so cutting half of the last block leaves
    // its entry reaching past the end, and only the first two blocks decode.
    r.moovFirst = true;
    for (const NovatekPoint& p : ThreeSeconds())
        r.blocks.push_back(NovatekBlock(NovatekLayout::Classic, p));
    Bytes bytes = NovatekMov(r);
    bytes.resize(bytes.size() - r.blocks.back().size() / 2);
    const Decoded d = ParseAndDecode(bytes);
    ASSERT_EQ(d.parse.info.family, TelemetryFamily::Novatek);
    EXPECT_EQ(d.telemetry.fixes.size(), 2u);
}

TEST(NovatekTelemetry, TellsWhereAnUnreadableTrackIsDamaged)
{
    NovatekRecording r;
    r.blocks = {NovatekBlock(NovatekLayout::Classic, ThreeSeconds()[0]), NovatekBlock(NovatekLayout::Classic, ThreeSeconds()[1])};
    std::uint32_t firstOffset = 0;
    // The lambda only records the first entry's offset, which damagedAt must equal.
    r.editIndex = [&firstOffset](auto& e) { firstOffset = e[0].offset; };
    // Only the first block keeps its signature, and no layout matches it.
    std::memset(r.blocks[0].data() + 12, 0xee, 200);
    std::memset(r.blocks[1].data() + 4, 0, 8);
    const Decoded d = ParseAndDecode(NovatekMov(r));
    ASSERT_EQ(d.parse.info.family, TelemetryFamily::Novatek);
    // When no block decodes, the track is Damaged at the first block that still looked like
    // telemetry, not NoTelemetry.
    EXPECT_EQ(d.telemetry.problem, TelemetryProblem::Damaged);
    EXPECT_EQ(d.telemetry.damagedAt, firstOffset);
    EXPECT_TRUE(d.telemetry.fixes.empty());
}

// Only a block in the first 2 MiB of "mdat" makes a file without index
// Novatek; the other families' files and plain ones are left alone.
TEST(NovatekTelemetry, SearchesOnlyTheStartOfMdat)
{
    const NovatekPoint p = ThreeSeconds()[0];
    struct Case {
        const char* what;
        std::size_t fillerBlocks;  // 32 KiB of video before the first block
        TelemetryFamily family;
    };
    const Case cases[] = {
        {"block at the start", 0, TelemetryFamily::Novatek},
        {"block within 2 MiB", 60, TelemetryFamily::Novatek},
        {"block beyond 2 MiB", 70, TelemetryFamily::None},
    };
    // 60 × 32 KiB = 1920 KiB keeps the block inside the first 2048 KiB of mdat, and 70 × 32 KiB =
    // 2240 KiB puts it outside. The file then has no family but still parses with result 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NovatekRecording r;
        // Without an index, only the search of mdat can find the block.
        r.index = false;
        for (std::size_t i = 0; i < c.fillerBlocks; ++i)
            r.blocks.push_back(Garbage(kNovatekBlockSize));
        r.blocks.push_back(NovatekBlock(NovatekLayout::ClassicFound, p));
        const Decoded d = ParseAndDecode(NovatekMov(r));
        ASSERT_EQ(d.parse.result, 0);
        EXPECT_EQ(d.parse.info.family, c.family);
        if (c.family == TelemetryFamily::Novatek) {
            EXPECT_EQ(d.telemetry.fixes.size(), 1u);
        }
    }
}

// exiftool decodes the same files: the same fixes must come out. Its
// speeds are km/h converted from knots; its coordinates come from the same
// 32-bit floats by other arithmetic.
TEST(NovatekTelemetry, AgreesWithExiftool)
{
    TempFolder folder;
    std::vector<NovatekPoint> points = ThreeSeconds();
    // Minutes that no float holds exactly, to compare the rounding too.
    points[0].latitude = 52.5200066;
    points[0].longitude = 13.4049540;
    points[1].speedKmh = 87.3;
    std::vector<std::string> files;
    for (const PlainCase& c : kPlainCases) {
        // Each file is named after its layout's number, and the outside decoder's results are
        // looked up by that name.
        const std::string path = folder / ("novatek_" + std::to_string(static_cast<int>(c.layout)) + ".mp4");
        WriteFile(path, NovatekMov(c.layout, points));
        files.push_back(path);
    }
    // All files go to ExiftoolFixes in one call, which returns the fixes for each file name.
    const auto expected = ExiftoolFixes(files);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        auto parser = ParserForName(path);
        VideoFileInfo info;
        parser->SetInfoTarget(&info);
        ASSERT_EQ(parser->Parse(path), 0);
        const Telemetry t = ReadTelemetry(path, info);
        // The file name after the last '/' is the key that the results are stored under.
        const std::string name = path.substr(path.rfind('/') + 1);
        ASSERT_TRUE(expected.count(name));
        const std::vector<ExiftoolFix>& theirs = expected.at(name);
        ASSERT_EQ(t.fixes.size(), theirs.size());
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            // 1e-5 degrees allows for the other arithmetic on the same floats. Speeds are compared
            // in km/h directly, with no conversion.
            EXPECT_NEAR(t.fixes[i].latitude, theirs[i].latitude, 1e-5);
            EXPECT_NEAR(t.fixes[i].longitude, theirs[i].longitude, 1e-5);
            EXPECT_NEAR(t.fixes[i].speedKmh, theirs[i].speed, 0.05);
        }
    }
}

} // namespace
