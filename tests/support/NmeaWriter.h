#pragma once

#include <string>

namespace fixtures {

// "$body*hh" with the checksum a receiver writes.
std::string NmeaChecksummed(const std::string& body);

// A position field pair: "ddmm.mm..." (latitude, 2 degree digits) or
// "dddmm.mm..." (longitude, 3) with `decimals` digits of minutes, then the
// hemisphere letter.
std::string NmeaAngle(double degrees, int degreeDigits, int decimals, char positive, char negative);

} // namespace fixtures
