/*
 * Checks the pieces that GPS records are decoded with: degree-and-minute numbers, the fix flag,
 * the 32-byte stored record, G-sensor units, and the conversion between the camera's local clock
 * and Unix time. Each test works on values in memory, apart from the time zone that LocalTime
 * uses.
 */
#include "support/ParseFile.h"
#include "support/TelemetryBytes.h"

#include "media/GSensorSample.h"
#include "media/GpsSample.h"
#include "media/LocalTime.h"
#include "media/NmeaDegrees.h"

#include <gtest/gtest.h>

using namespace fixtures;

TEST(GpsSample, CoordinateConversion)
{
    struct Case {
        double stored, degrees;
    } cases[] = {{2503.5, 25.058333}, {12130.0, 121.5}, {0.0, 0.0}, {-2503.5, -25.058333}, {5959.99, 59.999833}};
    for (const Case& c : cases) {
        // Stored values are degrees × 100 plus minutes. 2503.5 is 25 + 3.5 / 60 ≈ 25.058333, and
        // 5959.99 is 59 + 59.99 / 60 ≈ 59.999833. A negative sign applies to the whole value.
        EXPECT_NEAR(NmeaToDegrees(c.stored), c.degrees, 1e-6) << c.stored;
        EXPECT_NEAR(DegreesToNmea(c.degrees), c.stored, 1e-4) << c.degrees;
    }
}

TEST(GpsSample, FixFlag)
{
    GpsSample s = Fix(2503.5, 12130.0);
    EXPECT_TRUE(s.HasFix());
    // Flags of 0x02 lack the bit that a fix sets as 1, so the sample counts as having no fix.
    s.flags = 0x02;
    EXPECT_FALSE(s.HasFix());
}

TEST(GpsSample, RoundTripsThroughTheStoredLayout)
{
    GpsSample s = Dated(Fix(2503.5, 12130.0, 88, 358), 2012, 5, 6, 10, 20, 30);
    s.altitude = -12;
    Bytes bytes = GpsPayload({s});
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes[20], 88);   // speed, little-endian
    EXPECT_EQ(bytes[22], 12);   // year - 2000
    EXPECT_EQ(bytes[28], 179);  // heading in units of 2 degrees
    EXPECT_EQ(bytes[29], 1);    // fix flag
    // Decode reads the same 32 bytes back, and the altitude of -12 surviving shows that field is
    // signed.
    const GpsSample back = GpsSample::Decode(bytes.data());
    EXPECT_EQ(back.altitude, -12);
    EXPECT_EQ(back.HeadingDegrees(), 358);
    EXPECT_EQ(back.speed, 88);
    EXPECT_TRUE(back.HasValidDate());
}

TEST(GSensorSample, UnitsOfOneNinetiethG)
{
    const std::uint8_t bytes[] = {0xA6, 127, 0};  // -90, 127, 0
    const GSensorSample s = GSensorSample::Decode(bytes);
    // One unit is 1/90 g: -90 is -1 g, and 127 is 127 / 90 ≈ 1.411 g.
    EXPECT_DOUBLE_EQ(GSensorSample::ToG(s.x), -1.0);
    EXPECT_NEAR(GSensorSample::ToG(s.y), 1.411, 1e-3);
    EXPECT_EQ(s.z, 0);
}

TEST(LocalTime, ConvertsTheCameraClockInTheLocalZone)
{
    struct Case {
        const char* zone;
        LocalDateTime t;
        std::optional<std::int64_t> epoch;
    } cases[] = {
        {"Asia/Taipei", {2012, 5, 6, 10, 20, 30}, 1336270830},
        {"UTC", {2012, 5, 6, 10, 20, 30}, 1336299630},
        {"UTC", {2012, 13, 6, 10, 20, 30}, std::nullopt},
        {"UTC", {1950, 5, 6, 10, 20, 30}, std::nullopt},
        {"UTC", {2012, 5, 6, 24, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        UseTimeZone(c.zone);
        // Taipei is eight hours ahead, so its epoch is 8 × 3600 = 28800 s below the UTC one. Month
        // 13, hour 24 and the year 1950 give nullopt instead of being normalised.
        EXPECT_EQ(LocalTimeToEpoch(c.t), c.epoch) << c.zone << " " << c.t.year << "-" << c.t.month;
    }
    UseTimeZone("Asia/Taipei");
    // The reverse conversion must give the same clock fields back in the same zone.
    const LocalDateTime back = EpochToLocalTime(1336270830);
    EXPECT_EQ(back.hour, 10);
    EXPECT_EQ(back.second, 30);
}
