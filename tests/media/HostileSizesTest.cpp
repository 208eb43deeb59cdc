// Size fields chosen to break the walks: 64-bit box sizes near 2^64 wrap
// position arithmetic, 32-bit chunk sizes of 0xFFFFFFFF reach far past the
// file, and the telemetry skips step by whole records of such sizes. Every
// walk must end, and the file must get a definite verdict.
#include "support/AviWriter.h"
#include "support/MovWriter.h"
#include "support/ParseFile.h"
#include "support/TelemetryBytes.h"

#include "media/TelemetryPayload.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace fixtures;

namespace {

// A walk that goes round for ever ends the test run instead of hanging it.
class ScopedAlarm {
public:
    explicit ScopedAlarm(unsigned seconds) { ::alarm(seconds); }
    ~ScopedAlarm() { ::alarm(0); }
    ScopedAlarm(const ScopedAlarm&) = delete;
    ScopedAlarm& operator=(const ScopedAlarm&) = delete;
};

// 2^64 - 48: payload 2^64 - 64 after the 16 header bytes, a whole number of
// GPS records and of G-sensor samples. Stepping over it from the payload's
// start lands 48 bytes before the box, on the 48-byte "free" box placed
// there, which leads back to the same box.
constexpr std::uint64_t kWrapsBack48 = 0xFFFF'FFFF'FFFF'FFD0u;

const Bytes kGps = GpsPayload({Fix(2503.5, 12130.0)});
const Box kFree48 = Leaf("free", Bytes(40, 0));

Bytes WithTrack(std::vector<Box> after)
{
    std::vector<Box> boxes = {Ftyp(), Moov({VideoTrak(600, 36000, 1920, 1080)})};
    boxes.insert(boxes.end(), after.begin(), after.end());
    return MovBytes(boxes);
}

Bytes AviWithTrack(std::vector<Chunk> after)
{
    std::vector<Chunk> chunks = {Hdrl(33333, 1800, 1280, 720), Movi(8)};
    chunks.insert(chunks.end(), after.begin(), after.end());
    return AviBytes(chunks);
}

} // namespace

TEST(HostileSizes, EveryWalkEndsWithAVerdict)
{
    UseTimeZone("UTC");
    struct Case {
        const char* what;
        Bytes bytes;
        const char* name;
        int result;
    } cases[] = {
        {"gps0 skip wraps back to the box before it (no moov)",
         MovBytes({Ftyp(), kFree48, GpsBox(kGps).WithLargeSize(kWrapsBack48)}), "FILE0001.MOV", -1},
        {"gps0 skip wraps back to the box before it", WithTrack({kFree48, GpsBox(kGps).WithLargeSize(kWrapsBack48)}),
         "FILE0001.MOV", 0},
        {"gsen skip wraps back to the box before it",
         WithTrack({kFree48, GSensorBox(Bytes(30, 1)).WithLargeSize(kWrapsBack48)}), "FILE0001.MOV", 0},
        {"64-bit size of 2^64 - 1", WithTrack({Mdat(8).WithLargeSize(UINT64_MAX), GpsBox(kGps)}), "FILE0001.MOV", 0},
        {"moov of 64-bit size near 2^64",
         MovBytes({Ftyp(), Moov({VideoTrak(600, 36000, 1920, 1080), kFree48}).WithLargeSize(kWrapsBack48)}),
         "FILE0001.MOV", 0},
        {"child of moov of 64-bit size near 2^64",
         MovBytes({Ftyp(), Moov({VideoTrak(600, 36000, 1920, 1080), kFree48.WithLargeSize(kWrapsBack48)})}),
         "FILE0001.MOV", 0},
        {"64-bit size below its own header", WithTrack({GpsBox(kGps).WithLargeSize(15), GpsBox(kGps)}), "FILE0001.MOV", 0},
        {"a list of 0xFFFFFFFF bytes", AviWithTrack({List("INFO", {AviGps(kGps)}).WithSize(0xFFFFFFFFu)}), "FILE0001.AVI", 0},
        {"movi of 0xFFFFFFFF bytes", AviBytes({Hdrl(33333, 1800, 1280, 720), Movi(8).WithSize(0xFFFFFFFFu)}),
         "FILE0001.AVI", -1},
        {"gps0 chunk of 0xFFFFFFFF bytes", AviWithTrack({AviGps(kGps).WithSize(0xFFFFFFFFu)}), "FILE0001.AVI", 0},
        {"gsen chunk of 0xFFFFFFFF bytes", AviWithTrack({AviGSensor(Bytes(9, 1)).WithSize(0xFFFFFFFFu)}), "FILE0001.AVI", 0},
        {"idx1 chunk of 0xFFFFFFFF bytes", AviWithTrack({RiffLeaf("idx1").WithSize(0xFFFFFFFFu), AviGps(kGps)}),
         "FILE0001.AVI", 0},
        {"stream format of 0xFFFFFFFF bytes",
         AviBytes({List("hdrl", {Avih(33333, 1800), List("strl", {Strh("vids"), VideoStrf(640, 480).WithSize(0xFFFFFFFFu)})}),
                   Movi(8)}),
         "FILE0001.AVI", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedAlarm alarm(10);
        TempFolder folder;
        const std::string path = folder / c.name;
        WriteFile(path, c.bytes);
        VideoFileInfo info;
        auto parser = ParserForName(c.name);
        parser->SetInfoTarget(&info);
        ASSERT_EQ(parser->Parse(path), c.result);
        if (c.result != 0)
            continue;
        // The places it reports are read only as far as the file goes.
        std::vector<std::uint8_t> payload;
        ReadGpsPayload(path, info, payload);
        EXPECT_LE(payload.size(), c.bytes.size());
        ReadGSensorPayload(path, info, payload);
        EXPECT_LE(payload.size(), c.bytes.size());
    }
}
