/*
 * Builds video files holding a GPS box, parses each with CZel3gpParser to learn its telemetry
 * family and start time, then decodes the fixes with ReadTelemetry and checks their positions,
 * speeds and times. Parse must run before ReadTelemetry, because ReadTelemetry takes the info that
 * Parse filled in, and utcMs is set only when that info holds a start time. Damaged records,
 * out-of-range values and box sizes larger than the file must still give bounded fixes. The
 * decoded values are also compared with exiftool reading the same files.
 */
#include "support/Exiftool.h"
#include "support/MovWriter.h"
#include "support/SeventyMaiWriter.h"
#include "support/TempFolder.h"

#include "media/CZel3gpParser.h"
#include "media/ReadTelemetry.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// The last record lies in the southern and western hemispheres, so negative coordinates are
// decoded too. The first field runs 0, 1, 2, matching the timeMs of 0, 1000 and 2000 that the
// first test expects.
const std::vector<SeventyMaiRecord> kDrive = {
    {0, 31.2304, 121.4737, 0.0},
    {1, 31.23045, 121.47391, 36.125},
    {2, -22.9068, -43.1729, 120.5},
};

// SetInfoTarget must come before Parse so that the parser fills info. A nonzero result fails the
// test through EXPECT but still returns whatever info holds.
VideoFileInfo Parse(const std::string& path)
{
    VideoFileInfo info;
    CZel3gpParser parser;
    parser.SetInfoTarget(&info);
    EXPECT_EQ(parser.Parse(path), 0);
    return info;
}

// The fresh parse leaves startTime as the parse found it, so utcMs comes out 0 when no start time
// is known, as RecordsWithoutPositionAreNoFix expects.
Telemetry Decode(const Bytes& bytes)
{
    TempFolder folder;
    const std::string path = folder / "NO20230401-120000-000001F.MP4";
    WriteFile(path, bytes);
    return ReadTelemetry(path, Parse(path));
}

} // namespace

TEST(SeventyMaiTelemetry, ReadsTheGpsBoxIntoDegreesAndKmh)
{
    TempFolder folder;
    const std::string path = folder / "NO20230401-120000-000001F.MP4";
    WriteFile(path, SeventyMaiMov(SeventyMaiGpsPayload(kDrive)));
    VideoFileInfo info = Parse(path);
    EXPECT_EQ(info.family, TelemetryFamily::SeventyMai);
    info.startTime = 1680350400;  // 2023-04-01 12:00:00 UTC, as the parse found it
    const Telemetry t = ReadTelemetry(path, info);
    EXPECT_EQ(t.problem, TelemetryProblem::None);
    ASSERT_EQ(t.fixes.size(), kDrive.size());
    for (std::size_t i = 0; i < kDrive.size(); ++i) {
        SCOPED_TRACE(i);
        const GpsFix& f = t.fixes[i];
        EXPECT_TRUE(f.fix);
        EXPECT_EQ(f.timeMs, static_cast<std::int64_t>(i) * 1000);
        // Each utcMs is the start time plus the record's second, so record 2 gives (1680350400 +
        // 2) * 1000 = 1680350402000.
        EXPECT_EQ(f.utcMs, (1680350400 + static_cast<std::int64_t>(i)) * 1000);
        // Stored to a thousandth of a minute.
        EXPECT_NEAR(f.latitude, kDrive[i].latitude, 1e-5);
        EXPECT_NEAR(f.longitude, kDrive[i].longitude, 1e-5);
        // Speed is compared exactly, so 36.125 and 120.5 must come through decoding without
        // rounding.
        EXPECT_DOUBLE_EQ(f.speedKmh, kDrive[i].speedKmh);
    }
    EXPECT_TRUE(t.accelerations.empty());
}

TEST(SeventyMaiTelemetry, RecordsWithoutPositionAreNoFix)
{
    // The first record has its last field false. It is kept as a fix with fix false and latitude
    // 0, so the second record keeps its own timeMs of 1000.
    const Telemetry t = Decode(SeventyMaiMov(SeventyMaiGpsPayload({{0, 0, 0, 0, false}, kDrive[1]})));
    ASSERT_EQ(t.fixes.size(), 2u);
    EXPECT_FALSE(t.fixes[0].fix);
    EXPECT_EQ(t.fixes[0].latitude, 0);
    EXPECT_TRUE(t.fixes[1].fix);
    EXPECT_EQ(t.fixes[1].timeMs, 1000);
    EXPECT_EQ(t.fixes[1].utcMs, 0);  // no start time known
}

TEST(SeventyMaiTelemetry, HostileBoxesAreBounded)
{
    // A second argument of 0 gives the payload of the "no zero tail" case, which must still decode
    // all three records. Dropping its last byte leaves the third record incomplete, so only two
    // fixes remain.
    const Bytes records = SeventyMaiGpsPayload(kDrive, 0);
    Bytes cut = records;
    cut.resize(records.size() - 1);
    Bytes offTheGlobe = SeventyMaiGpsPayload(kDrive);
    offTheGlobe[36 + 17 + 2] = 0xFF;  // latitude of the second record far past 90 degrees
    Bytes badMinutes = SeventyMaiGpsPayload({{0, 0, 0, 0}});
    badMinutes[17] = 0x60;  // 0.96 of a degree in thousandths of minutes is 60 minutes or more
    badMinutes[18] = 0xEA;
    struct Case {
        const char* what;
        Bytes file;
        std::size_t fixes;
        std::size_t withPosition;
    };
    // The last two cases wrap the same records in a GPS box whose size claims 0x7FFFFFF0 bytes, or
    // 2^63 bytes through the 64-bit size. Both must still give the three records instead of
    // failing.
    const Case cases[] = {
        {"no zero tail", SeventyMaiMov(records), 3, 3},
        {"the last record cut short", SeventyMaiMov(cut), 2, 2},
        {"a position off the globe", SeventyMaiMov(offTheGlobe), 3, 2},
        {"minutes of 60 and more", SeventyMaiMov(badMinutes), 1, 0},
        {"box claiming more than the file",
         MovBytes({Ftyp(), Moov({VideoTrak(1000, 60000, 1920, 1080)}), Leaf("GPS ", records).WithSize(0x7FFFFFF0)}), 3, 3},
        {"box claiming 2^63 bytes",
         MovBytes({Ftyp(), Moov({VideoTrak(1000, 60000, 1920, 1080)}), Leaf("GPS ", records).WithLargeSize(1ULL << 63)}), 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Telemetry t = Decode(c.file);
        EXPECT_EQ(t.fixes.size(), c.fixes);
        // count_if returns a ptrdiff_t, which is why the expected count is cast.
        EXPECT_EQ(std::count_if(t.fixes.begin(), t.fixes.end(), [](const GpsFix& f) { return f.fix; }),
                  static_cast<std::ptrdiff_t>(c.withPosition));
        // Every fix, with a position or not, must stay within ±90 degrees of latitude and ±180 of
        // longitude.
        for (const GpsFix& f : t.fixes) {
            EXPECT_LE(std::abs(f.latitude), 90);
            EXPECT_LE(std::abs(f.longitude), 180);
        }
    }
}

TEST(SeventyMaiTelemetry, AGpsBoxShorterThanARecordIsNotThisFamily)
{
    TempFolder folder;
    const std::string path = folder / "NO20230401-120000-000001F.MP4";
    // The GPS box holds 35 bytes of value 1, too short for one record, so the parse must not claim
    // the family.
    WriteFile(path, SeventyMaiMov(Bytes(35, 1)));
    EXPECT_EQ(Parse(path).family, TelemetryFamily::None);
}

// exiftool reads the same box: every fixture decodes to its fixes.
TEST(SeventyMaiTelemetry, AgreesWithExiftool)
{
    std::vector<SeventyMaiRecord> longDrive;
    // 120 records step 1e-4 degrees north and 2e-4 east per second, at a speed of 0.731 times the
    // record number.
    for (std::uint32_t i = 0; i < 120; ++i)
        longDrive.push_back({i, 59.3293 + i * 1e-4, 18.0686 + i * 2e-4, i * 0.731});
    const std::vector<std::pair<std::string, std::vector<SeventyMaiRecord>>> files = {
        {"NO20230401-120000-000001F.MP4", kDrive},
        {"NO20230401-120100-000002F.MP4", longDrive},
    };
    TempFolder folder;
    std::vector<std::string> paths;
    for (const auto& [name, records] : files) {
        paths.push_back(folder / name);
        WriteFile(paths.back(), SeventyMaiMov(SeventyMaiGpsPayload(records)));
    }
    // The result is looked up by file name, one list of fixes per file. Our fixes must match it in
    // count, to 1e-6 degrees and to 0.05 in speed.
    const auto expected = ExiftoolFixes(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(files[i].first);
        const std::vector<GpsFix> fixes = ReadTelemetry(paths[i], Parse(paths[i])).fixes;
        const auto found = expected.find(files[i].first);
        ASSERT_NE(found, expected.end());
        ASSERT_EQ(fixes.size(), found->second.size());
        for (std::size_t k = 0; k < fixes.size(); ++k) {
            EXPECT_NEAR(fixes[k].latitude, found->second[k].latitude, 1e-6);
            EXPECT_NEAR(fixes[k].longitude, found->second[k].longitude, 1e-6);
            EXPECT_NEAR(fixes[k].speedKmh, found->second[k].speed, 0.05);
        }
    }
}
