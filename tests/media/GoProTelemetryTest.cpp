/*
 * Builds recordings with a gpmd track using the support writers, parses each one through the
 * parser that ParserForName picks for its file name, and checks what ReadTelemetry returns. The
 * damage and nesting tests skip the file and call DecodeGpmfPayload on a bare payload instead, so
 * they see its return value and the GpmfReadings it fills. The cases cover how GPS5 and GPS9 fixes
 * are scaled and timed, accelerometer axes, damaged items, the sample tables that place payloads
 * in the file, the problem reported for an empty track, and agreement with ExiftoolFixes as an
 * outside decoder.
 */
#include "support/Exiftool.h"
#include "support/GpmfWriter.h"
#include "support/ParseFile.h"
#include "support/TempFolder.h"

#include "media/GoProTelemetry.h"
#include "media/GpmfPayload.h"
#include "media/ReadTelemetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace fixtures;

namespace {

// Standard gravity in m/s², used to turn the accelerometer test's one g into raw units.
constexpr double kG = 9.80665;

// Both results of one file: what the parser reported about it, and the telemetry read back using
// that report.
struct Decoded {
    VideoFileInfo info;
    Telemetry telemetry;
};

// The bytes are written under the given name because ParserForName chooses the parser from it. A
// parse failure is only an EXPECT, so ReadTelemetry still runs and the test can also see what the
// telemetry makes of the file.
Decoded ParseAndDecode(const TempFolder& folder, const std::string& name, const Bytes& bytes)
{
    const std::string path = folder / name;
    WriteFile(path, bytes);
    Decoded d;
    auto parser = ParserForName(name);
    parser->SetInfoTarget(&d.info);
    EXPECT_EQ(parser->Parse(path), 0) << name;
    d.telemetry = ReadTelemetry(path, d.info);
    return d;
}

// The folder lives only for this call, which is enough because parsing and reading both finish
// inside it and Decoded holds values. The fixed name makes every test that uses this overload go
// through the same parser.
Decoded ParseAndDecode(const Bytes& bytes)
{
    TempFolder folder;
    return ParseAndDecode(folder, "GX010001.MP4", bytes);
}

// A recording of one GPMF payload holding the given streams, so the track has a single sample.
GoProRecording OnePayload(std::vector<Klv> streams)
{
    return {.payloads = {GpmfPayload(std::move(streams))}};
}

// 2023-05-14 10:15:30.250 UTC
constexpr std::int64_t kUtc = 1'684'059'330'250;
// GPS9 counts milliseconds from the start of 2000, and 946,684,800,000 is that instant in Unix
// milliseconds, so this is kUtc on the GPS9 clock.
constexpr std::int64_t kMsSince2000 = kUtc - 946'684'800'000;

// Two fixes 0.0001 degrees apart in both latitude and longitude, with speeds in m/s. The heading
// and speed checks below derive their expected values from them.
const std::vector<GoProFix> kTwoFixes = {{48.1234567, 11.5, 520.5, 13.9}, {48.1235567, 11.5001, 521.0, 14.2}};

} // namespace

TEST(GoProTelemetryTest, FindsTheGpmfTrackAndTakesTheCameraClockAsLocalTime)
{
    UseTimeZone("Europe/Berlin");
    GoProRecording r = OnePayload({Gps5Stream(kTwoFixes, "230514101530.250")});
    // 2023-05-14 12:15:30 on the camera's clock, seconds since 1904.
    r.creationTime = 2'082'844'800ull + 1'684'066'530;
    const Decoded d = ParseAndDecode(GoProMovBytes(r));
    EXPECT_EQ(d.info.family, TelemetryFamily::GoPro);
    // The parser must read the camera clock in the zone set above and report UTC. In summer that
    // zone is two hours ahead, so startTime is the clock value less 7200 s.
    EXPECT_EQ(d.info.startTime, 1'684'066'530 - 2 * 3600);  // summer time, UTC+2
    EXPECT_EQ(d.info.width, 1920);
}

TEST(GoProTelemetryTest, ATrackOfOtherSamplesIsNoGoProTelemetry)
{
    Bytes bytes = GoProMovBytes(OnePayload({Gps5Stream(kTwoFixes, "")}));
    const std::string gpmd = "gpmd";
    // Renaming the first "gpmd" to another four-character code leaves every size and offset
    // intact, so the only thing the parser can react to is the sample type.
    const auto at = std::search(bytes.begin(), bytes.end(), gpmd.begin(), gpmd.end());
    ASSERT_NE(at, bytes.end());
    std::copy_n("fdsc", 4, at);
    EXPECT_EQ(ParseBytes(bytes, "GX010001.MP4").info.family, TelemetryFamily::None);
}

TEST(GoProTelemetryTest, DecodesGps5WithItsScalesTimeAndFix)
{
    GoProRecording r;
    // The first payload has two fixes. The second has one fix, and its trailing 0 is GPSF, so the
    // track yields three fixes across two seconds.
    r.payloads = {GpmfPayload({Gps5Stream(kTwoFixes, "230514101530.250")}),
                  GpmfPayload({Gps5Stream({{-33.5, -70.25, 10, 0}}, "230514101531.250", 0)})};
    const Telemetry t = ParseAndDecode(GoProMovBytes(r)).telemetry;
    ASSERT_EQ(t.problem, TelemetryProblem::None);
    ASSERT_EQ(t.fixes.size(), 3u);
    const GpsFix& first = t.fixes[0];
    EXPECT_TRUE(first.fix);
    EXPECT_NEAR(first.latitude, 48.1234567, 1e-9);
    EXPECT_NEAR(first.longitude, 11.5, 1e-9);
    EXPECT_NEAR(first.altitude, 520.5, 1e-9);
    // GPS5 stores speed in m/s, and 3.6 converts it to km/h: 13.9 m/s is 50.04 km/h.
    EXPECT_NEAR(first.speedKmh, 13.9 * 3.6, 1e-9);
    // The fixes of a payload spread over its second; GPSU dates the first.
    EXPECT_EQ(first.timeMs, 0);
    EXPECT_EQ(first.utcMs, kUtc);
    // Two fixes in a one-second payload sit 1000 / 2 = 500 ms apart, and utcMs moves from the GPSU
    // time by the same step.
    EXPECT_EQ(t.fixes[1].timeMs, 500);
    EXPECT_EQ(t.fixes[1].utcMs, kUtc + 500);
    // No course is stored: the heading is the direction from the first fix.
    EXPECT_NEAR(t.fixes[1].headingDegrees, 33.7, 0.1);
    // The first fix has no earlier one to head from, so it takes the heading towards the second.
    EXPECT_NEAR(first.headingDegrees, 33.7, 0.1);
    // GPSF 0: no lock, nothing to show.
    EXPECT_EQ(t.fixes[2].timeMs, 1000);
    EXPECT_FALSE(t.fixes[2].fix);
    EXPECT_EQ(t.fixes[2].latitude, 0);
}

TEST(GoProTelemetryTest, PrefersGps9WithItsOwnTimeAndFixOverGps5)
{
    // The GPS5 stream holds placeholder fixes that match none of the values checked below, so when
    // both streams are present only GPS9 is used.
    const Telemetry t = ParseAndDecode(GoProMovBytes(OnePayload({
                            Gps5Stream({{1, 2, 3, 4}, {1, 2, 3, 4}}, "230514101530.250"),
                            Gps9Stream(kTwoFixes, kMsSince2000, 100),
                        })))
                            .telemetry;
    ASSERT_EQ(t.fixes.size(), 2u);
    EXPECT_NEAR(t.fixes[0].latitude, 48.1234567, 1e-9);
    EXPECT_NEAR(t.fixes[1].speedKmh, 14.2 * 3.6, 1e-9);
    EXPECT_EQ(t.fixes[0].utcMs, kUtc);
    // GPS9 dates each fix itself, so with a 100 ms step the second fix is kUtc + 100. Its place in
    // the recording, timeMs, still comes from spreading two fixes over the payload's second.
    EXPECT_EQ(t.fixes[1].utcMs, kUtc + 100);
    EXPECT_EQ(t.fixes[1].timeMs, 500);

    // The trailing 0 is the fix state. Without a lock both fixes still appear and keep their time.
    const Telemetry noLock = ParseAndDecode(GoProMovBytes(OnePayload({Gps9Stream(kTwoFixes, kMsSince2000, 100, 0)}))).telemetry;
    ASSERT_EQ(noLock.fixes.size(), 2u);
    EXPECT_FALSE(noLock.fixes[0].fix);
}

TEST(GoProTelemetryTest, ConvertsTheAccelerometerToGInCameraAxes)
{
    // 418 raw units per m/s²; one g along a single stored channel at a time.
    const std::int16_t g = static_cast<std::int16_t>(std::lround(418 * kG));
    // Each of the first three samples puts one g on a single stored channel, so each shows where
    // that channel lands in camera axes. The fourth sample is zero and only fills the count.
    const std::vector<std::array<std::int16_t, 3>> samples = {{g, 0, 0}, {0, g, 0}, {0, 0, g}, {0, 0, 0}};
    struct Case {
        std::string orientation;
        std::array<double, 3> channel0, channel1, channel2;  // x, y, z of each stored channel
    } const cases[] = {
        {"", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},     // Z, X, Y
        {"YxZ", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"XYZ", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"XXZ", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  // not an orientation: the default holds
    };
    // An upper-case letter maps a stored channel to that axis and a lower-case letter to its
    // negative, as the second channel of "YxZ" maps to -x. A string that repeats a letter is
    // ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const Telemetry t = ParseAndDecode(GoProMovBytes(OnePayload({AcclStream(samples, 418, c.orientation)}))).telemetry;
        ASSERT_EQ(t.accelerations.size(), 4u);
        // Four samples in a payload of one second give 4 per second, so sample 2 is at 2 × 250 =
        // 500 ms.
        EXPECT_NEAR(t.accelerationsPerSecond, 4.0, 1e-9);
        EXPECT_EQ(t.accelerations[2].timeMs, 500);
        const std::array<double, 3>* expected[] = {&c.channel0, &c.channel1, &c.channel2};
        for (int i = 0; i < 3; ++i) {
            const Acceleration& a = t.accelerations[static_cast<std::size_t>(i)];
            EXPECT_NEAR(a.x, (*expected[i])[0], 1e-3) << i;
            EXPECT_NEAR(a.y, (*expected[i])[1], 1e-3) << i;
            EXPECT_NEAR(a.z, (*expected[i])[2], 1e-3) << i;
        }
    }
}

// Damage inside one stream costs that stream's item, never the others.
TEST(GoProTelemetryTest, SkipsDamagedItemsAndKeepsTheRest)
{
    // Each intact copy of this stream adds one reading, so the accelerations count shows whether
    // the copy after the damaged stream survived.
    const Klv accl = AcclStream({{100, 200, 4100}}, 418);
    // Builds a GPS5 stream with its own GPSF and SCAL. The optional repeat count can be set larger
    // than the data the item holds.
    const auto gpsWith = [](std::vector<std::int32_t> scales, std::optional<std::uint16_t> repeat = {}) {
        Klv item = Gps5Item(kTwoFixes);
        if (repeat)
            item = item.WithRepeat(*repeat);
        return KlvNest("STRM", {KlvLongs("GPSF", {3}), KlvLongs("SCAL", scales), item});
    };
    struct Case {
        const char* what;
        Klv gps;
        std::size_t fixes;
        bool whole;
        std::size_t accelerations;
    } const cases[] = {
        {"intact", gpsWith(kGps5Scales), 2, true, 2},
        {"one scale for all", gpsWith({10'000'000}), 2, true, 2},
        {"scale count mismatch", gpsWith({10'000'000, 10'000'000, 1000}), 0, true, 2},
        {"zero scale", gpsWith({10'000'000, 0, 1000, 1000, 100}), 0, true, 2},
        {"negative scale", gpsWith({-1, 1, 1, 1, 1}), 0, true, 2},
        {"sample size not of the type", KlvNest("STRM", {Gps5Item(kTwoFixes).WithSampleSize(18)}), 0, true, 2},
        {"struct without TYPE", KlvNest("STRM", {KlvLeaf("GPS9", '?', 32, 1, Bytes(32, 0))}), 0, true, 2},
        // The stream's own size holds: the walk goes on after it.
        {"repeat past the stream", gpsWith(kGps5Scales, 65535), 0, false, 2},
        // An overrunning nest ends the walk of its level: what follows it is lost.
        {"nest size past the payload", KlvNest("STRM", {Gps5Item(kTwoFixes)}).WithRepeat(4000), 0, false, 1},
    };
    // A single SCAL applies to every field. Any other count than one per field, or a scale of zero
    // or below, drops the GPS item, and so do a sample size that does not match the struct and a
    // struct without TYPE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged stream sits between two good ones.
        const Bytes payload = GpmfBytes({KlvNest("DEVC", {accl, c.gps, accl})});
        GpmfReadings readings;
        // The result is compared with whole. It is false when a size ran past what contains it,
        // even if later streams were still read.
        EXPECT_EQ(DecodeGpmfPayload(payload.data(), payload.size(), {0, 1000}, readings), c.whole);
        EXPECT_EQ(readings.fixes.size(), c.fixes);
        EXPECT_EQ(readings.accelerations.size(), c.accelerations);
    }
}

TEST(GoProTelemetryTest, BoundsNestingAndTruncatedHeaders)
{
    Klv nest = KlvNest("STRM", {Gps5Item(kTwoFixes)});
    // Twenty DEVC levels wrap the stream, more than the decoder descends into. It stops, returns
    // false and yields no fix rather than going deeper without bound.
    for (int i = 0; i < 20; ++i)
        nest = KlvNest("DEVC", {nest});
    Bytes payload = GpmfBytes({nest});
    GpmfReadings readings;
    EXPECT_FALSE(DecodeGpmfPayload(payload.data(), payload.size(), {0, 1000}, readings));
    EXPECT_TRUE(readings.fixes.empty());

    payload = GpmfPayload({Gps5Stream(kTwoFixes, "")});
    // Every cut short of the full size, from an empty buffer upwards, leaves the one GPS item
    // incomplete and must give no fix. The return value is not asserted here; the loop checks only
    // that decoding ends.
    for (std::size_t cut = 0; cut < payload.size(); ++cut) {
        GpmfReadings partial;
        DecodeGpmfPayload(payload.data(), cut, {0, 1000}, partial);
        EXPECT_TRUE(partial.fixes.empty()) << cut;
    }
}

TEST(GoProTelemetryTest, ReadsThePayloadsThroughTheSampleTables)
{
    GoProRecording r;
    for (int i = 0; i < 4; ++i)
        r.payloads.push_back(GpmfPayload({Gps5Stream({{10.0 + i, 20, 0, 1}}, "")}));
    // Rebuilds the file with the given sample tables over the same four payloads, one fix each, at
    // latitudes 10 to 13 and one second apart.
    const auto fixesOf = [&](const GpmdTables& tables) { return ParseAndDecode(GoProMovBytes(r, tables)).telemetry; };

    GpmdTables twoPerChunk = GoProTables(r);
    // Chunk runs are pairs of first chunk and samples per chunk. Keeping chunks 1 and 3 with the
    // run {1, 2} makes each kept chunk start two payloads that lie back to back.
    twoPerChunk.chunkOffsets = {twoPerChunk.chunkOffsets[0], twoPerChunk.chunkOffsets[2]};
    twoPerChunk.chunkRuns = {{1, 2}};
    GpmdTables runs = GoProTables(r);  // one chunk of one sample, then one of three
    runs.chunkOffsets = {runs.chunkOffsets[0], runs.chunkOffsets[1]};
    // Chunk 1 holds sample 1, and from chunk 2 on each chunk holds 3, so chunk 2 holds samples 2
    // to 4.
    runs.chunkRuns = {{1, 1}, {2, 3}};
    GpmdTables outside = GoProTables(r);
    // Sample 2 is moved 1 GiB past the file and sample 3 to 4 bytes below the 64-bit limit, where
    // offset plus size overflows. co64 lets the second value be stored. Both samples are dropped
    // instead of wrapping round.
    outside.chunkOffsets[1] = 1u << 30;
    outside.chunkOffsets[2] = UINT64_MAX - 4;
    outside.co64 = true;
    GpmdTables hugeSize = GoProTables(r);
    // Sample 4 claims nearly 4 GiB and reaches past the file, so only it is dropped.
    hugeSize.sizes[3] = 0xFFFFFFF0u;
    GpmdTables slowClock = GoProTables(r);
    slowClock.timescale = 90000;
    // Time runs are pairs of sample count and duration in timescale units. The first two samples
    // last 45000 / 90000 = 0.5 s and the next two 1 s, giving 0, 500, 1000 and 2000 ms.
    slowClock.timeRuns = {{2, 45000}, {2, 90000}};

    struct Case {
        const char* what;
        GpmdTables tables;
        std::vector<double> latitudes;
        std::vector<std::int64_t> times;
    } const cases[] = {
        {"one per chunk", GoProTables(r), {10, 11, 12, 13}, {0, 1000, 2000, 3000}},
        {"two per chunk", twoPerChunk, {10, 11, 12, 13}, {0, 1000, 2000, 3000}},
        {"chunk runs", runs, {10, 11, 12, 13}, {0, 1000, 2000, 3000}},
        {"samples outside the file", outside, {10, 13}, {0, 3000}},
        {"sample bigger than the file", hugeSize, {10, 11, 12}, {0, 1000, 2000}},
        {"durations", slowClock, {10, 11, 12, 13}, {0, 500, 1000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Telemetry t = fixesOf(c.tables);
        ASSERT_EQ(t.fixes.size(), c.latitudes.size());
        for (std::size_t i = 0; i < t.fixes.size(); ++i) {
            EXPECT_DOUBLE_EQ(t.fixes[i].latitude, c.latitudes[i]);
            EXPECT_EQ(t.fixes[i].timeMs, c.times[i]);
        }
    }
}

TEST(GoProTelemetryTest, ReportsWhyATrackGaveNothing)
{
    GoProRecording empty;
    // A stream that holds only a name gives no readings, so the track is reported as NoTelemetry,
    // not Damaged.
    empty.payloads = {GpmfPayload({KlvNest("STRM", {KlvText("STNM", "Exposure")})})};
    EXPECT_EQ(ParseAndDecode(GoProMovBytes(empty)).telemetry.problem, TelemetryProblem::NoTelemetry);

    GoProRecording damaged;
    // A repeat of 60000 makes the DEVC nest claim far more than the payload holds, so nothing
    // decodes. The problem is Damaged, and damagedAt is the file offset of the payload where it
    // lies.
    damaged.payloads = {GpmfBytes({KlvNest("DEVC", {Gps5Stream(kTwoFixes, "")}).WithRepeat(60000)})};
    const Decoded d = ParseAndDecode(GoProMovBytes(damaged));
    EXPECT_EQ(d.telemetry.problem, TelemetryProblem::Damaged);
    EXPECT_EQ(d.telemetry.damagedAt, GoProTables(damaged).chunkOffsets[0]);

    // A table that claims billions of samples is read only as far as a
    // recording of this length can hold.
    GoProRecording r = OnePayload({Gps5Stream(kTwoFixes, "")});
    GpmdTables absurd = GoProTables(r);
    // Every entry points at the same payload, so each sample read repeats its fixes. The count
    // check only proves that reading stopped well short of 100,000.
    absurd.chunkOffsets.assign(100'000, absurd.chunkOffsets[0]);
    absurd.sizes.assign(100'000, absurd.sizes[0]);
    const Telemetry t = ParseAndDecode(GoProMovBytes(r, absurd)).telemetry;
    EXPECT_FALSE(t.fixes.empty());
    EXPECT_LT(t.fixes.size(), 20'000u);
}

// exiftool as the independent decoder. Its -p output carries one fix per
// payload (the last), so these fixtures store one fix a payload.
TEST(GoProTelemetryTest, AgreesWithExiftool)
{
    // Points in both hemispheres, just beside 0,0 with an altitude below sea level, and next to
    // the pole and the 180th meridian, where rounding and sign errors would show.
    const std::vector<GoProFix> route = {{48.1234567, 11.5765432, 520.5, 13.9},
                                         {-33.4569123, -70.6482345, 571.25, 0.45},
                                         {0.0000001, -0.0000001, -12, 33.33},
                                         {89.9999999, 179.9999999, 8848, 0}};
    // One payload per route point. withGps9 adds a GPS9 stream dated one second later for each
    // payload.
    const auto payloads = [&](bool withGps9) {
        GoProRecording r;
        for (std::size_t i = 0; i < route.size(); ++i) {
            std::vector<Klv> streams = {Gps5Stream({route[i]}, "230514101530.000"),
                                        AcclStream({{1, 2, 3}}, 418)};
            if (withGps9)
                streams.push_back(Gps9Stream({route[i]}, kMsSince2000 + 1000 * static_cast<std::int64_t>(i), 0));
            r.payloads.push_back(GpmfPayload(streams));
        }
        return r;
    };
    GoProRecording co64 = payloads(false);
    co64.co64 = true;
    // Two file names and three layouts: GPS5 only, GPS5 with GPS9, and 64-bit chunk offsets.
    const std::pair<std::string, GoProRecording> fixtures[] = {
        {"GOPR0001.MP4", payloads(false)}, {"GX010002.MP4", payloads(true)}, {"GX010003.MP4", co64}};

    TempFolder folder;
    std::vector<std::string> paths;
    std::map<std::string, Telemetry> ours;
    for (const auto& [name, recording] : fixtures) {
        ours[name] = ParseAndDecode(folder, name, GoProMovBytes(recording)).telemetry;
        paths.push_back(folder / name);
    }
    // ExiftoolFixes runs on all files at once and keys its results by file name, which is why ours
    // is keyed the same way.
    const auto theirs = ExiftoolFixes(paths);
    for (const auto& [name, telemetry] : ours) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(theirs.contains(name));
        const auto& expected = theirs.at(name);
        ASSERT_EQ(telemetry.fixes.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(telemetry.fixes[i].latitude, expected[i].latitude, 1e-6) << i;
            EXPECT_NEAR(telemetry.fixes[i].longitude, expected[i].longitude, 1e-6) << i;
            // The outside decoder's speed is scaled by 3.6 to km/h before the comparison, and 0.05
            // km/h allows for its rounding.
            EXPECT_NEAR(telemetry.fixes[i].speedKmh, expected[i].speed * 3.6, 0.05) << i;
        }
    }
}
