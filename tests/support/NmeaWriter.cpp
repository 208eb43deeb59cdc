/*
 * Formats NMEA pieces for the fixtures: a full sentence with its checksum and a position field
 * with its hemisphere letter.
 */
#include "support/NmeaWriter.h"

#include "media/NmeaDegrees.h"

#include <cmath>
#include <cstdio>

namespace fixtures {

std::string NmeaChecksummed(const std::string& body)
{
    // The checksum is the XOR of every byte between "$" and "*", written as two uppercase hex
    // digits: the body "A" gives 0x41, "41".
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex;
}

std::string NmeaAngle(double degrees, int degreeDigits, int decimals, char positive, char negative)
{
    // Degree digits, two of minutes, the point and the decimals.
    const int width = degreeDigits + 3 + decimals;
    char text[48];
    std::snprintf(text, sizeof text, "%0*.*f,%c", width, decimals, DegreesToNmea(std::fabs(degrees)),
                  degrees < 0 ? negative : positive);
    return text;
}

} // namespace fixtures
