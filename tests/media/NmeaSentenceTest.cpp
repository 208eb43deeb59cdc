/*
 * Feeds NMEA lines to ParseNmeaSentence and checks what it fills into NmeaSentence: kind, fix,
 * signed degrees, km/h, time of day and, only when a date is present, UTC. Sentence builds correct
 * checksums, so each damaged case carries one named fault, and the refusal test relies on lines
 * without any checksum being accepted.
 */
#include "media/NmeaSentence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// "$body*hh" with the checksum a receiver writes.
std::string Sentence(const std::string& body)
{
    // The checksum is the XOR of every byte between '$' and '*'. It fits one byte, so it always
    // prints as two hex digits, which fill hex together with the terminator.
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex;
}

// 2018-07-23 12:35:19.5 UTC
constexpr std::int64_t kRmcUtcMs = 1532349319500;

} // namespace

TEST(NmeaSentence, DecodesRmcAndGgaIntoDegreesKmhAndUtc)
{
    NmeaSentence rmc;
    // The line ends in CR LF as a receiver sends it, and the W hemisphere makes the longitude
    // negative.
    ASSERT_TRUE(ParseNmeaSentence(Sentence("GPRMC,123519.50,A,4807.038,N,01131.000,W,022.4,084.4,230718,003.1,W") + "\r\n", rmc));
    EXPECT_EQ(rmc.kind, NmeaKind::Rmc);
    EXPECT_TRUE(rmc.fix);
    EXPECT_NEAR(rmc.latitude, 48 + 7.038 / 60, 1e-12);
    EXPECT_NEAR(rmc.longitude, -(11 + 31.0 / 60), 1e-12);
    // Speed is given in knots, and 1.852 converts it to km/h: 22.4 knots is 41.4848 km/h.
    EXPECT_NEAR(rmc.speedKmh, 22.4 * 1.852, 1e-9);
    EXPECT_DOUBLE_EQ(rmc.headingDegrees, 84.4);
    // 123519.50 is 12 h 35 min 19.5 s, or 45,319,500 ms into the day.
    EXPECT_EQ(rmc.timeOfDayMs, (12 * 3600 + 35 * 60 + 19) * 1000 + 500);
    // RMC carries a date field, so the time of day plus that date gives utcMs.
    EXPECT_EQ(rmc.utcMs, kRmcUtcMs);
    EXPECT_FALSE(rmc.hasAltitude);

    NmeaSentence gga;
    // GGA has no date field, so utcMs stays 0 while the altitude is filled, here below sea level.
    // The GN talker is accepted like GP.
    ASSERT_TRUE(ParseNmeaSentence(Sentence("GNGGA,123519,0807.038,S,11131.000,E,1,08,0.9,-12.5,M,46.9,M,,"), gga));
    EXPECT_EQ(gga.kind, NmeaKind::Gga);
    EXPECT_TRUE(gga.fix);
    EXPECT_NEAR(gga.latitude, -(8 + 7.038 / 60), 1e-12);
    EXPECT_NEAR(gga.longitude, 111 + 31.0 / 60, 1e-12);
    EXPECT_TRUE(gga.hasAltitude);
    EXPECT_DOUBLE_EQ(gga.altitude, -12.5);
    EXPECT_EQ(gga.utcMs, 0);
}

TEST(NmeaSentence, SentencesWithoutPositionAreReadAsSuch)
{
    struct Case {
        const char* what;
        std::string line;
        NmeaKind kind;
        std::int64_t timeOfDayMs;
    };
    const Case cases[] = {
        {"void RMC", Sentence("GPRMC,000001,V,,,,,,,010180,,,N"), NmeaKind::Rmc, 1000},
        {"void RMC before the receiver knows the time", Sentence("GPRMC,,V,,,,,,,,,,N"), NmeaKind::Rmc, -1},
        {"GGA of quality 0", Sentence("GPGGA,235959.9,,,,,0,00,,,M,,M,,"), NmeaKind::Gga, 86399900},
        {"no checksum at all", "$GPRMC,000001,V,,,,,,,010180,,,N", NmeaKind::Rmc, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NmeaSentence s;
        // A V status or a GGA quality of 0 still parses and gives the kind and time, but no
        // position. An empty time field reads as -1, and 235959.9 as 86,399,900 ms.
        ASSERT_TRUE(ParseNmeaSentence(c.line, s));
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_FALSE(s.fix);
        EXPECT_EQ(s.timeOfDayMs, c.timeOfDayMs);
        EXPECT_EQ(s.latitude, 0);
    }
}

TEST(NmeaSentence, RefusesDamagedAndOtherSentences)
{
    const std::string good = Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230718,,");
    std::string flipped = good;
    // Overwriting one character with '9' leaves a line that still looks well formed, but its
    // checksum no longer matches.
    flipped[20] = '9';
    const char* cases[][2] = {
        {"a byte changed under the checksum", flipped.c_str()},
        {"checksum not hex", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230718,,*G1"},
        {"cut short", "$GPRMC,123519,A,4807.038,N,011"},
        {"no dollar", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230718,,"},
        {"other sentence", "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"},
        {"hour 24", "$GPRMC,243519,A,4807.038,N,01131.000,E,022.4,084.4,230718,,"},
        {"minutes of 60", "$GPRMC,123519,A,4860.000,N,01131.000,E,022.4,084.4,230718,,"},
        {"latitude beyond the pole", "$GPRMC,123519,A,9107.038,N,01131.000,E,022.4,084.4,230718,,"},
        {"longitude beyond 180", "$GPRMC,123519,A,4807.038,N,18131.000,E,022.4,084.4,230718,,"},
        {"hemisphere missing", "$GPRMC,123519,A,4807.038,,01131.000,E,022.4,084.4,230718,,"},
        {"number with exponent", "$GPRMC,123519,A,4807.038,N,1e3,E,022.4,084.4,230718,,"},
        {"nan speed", "$GPRMC,123519,A,4807.038,N,01131.000,E,nan,084.4,230718,,"},
        {"month 13", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231318,,"},
        {"unknown status", "$GPRMC,123519,X,4807.038,N,01131.000,E,022.4,084.4,230718,,"},
        {"GGA quality of absurd length", "$GPGGA,123519,4807.038,N,01131.000,E,99999999999,08,0.9,5,M,46.9,M,,"},
        {"GGA altitude not a number", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,5x,M,46.9,M,,"},
        {"empty", ""},
    };
    // Apart from the first case, these lines have no checksum, which is allowed. Each is therefore
    // refused for the single fault its label names: out-of-range times, minutes, degrees or month,
    // a missing hemisphere, numbers in exponent or nan form, an unknown status, or an overlong or
    // non-numeric field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        NmeaSentence s;
        EXPECT_FALSE(ParseNmeaSentence(c[1], s));
    }
}
