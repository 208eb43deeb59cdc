#include "support/NmeaWriter.h"

#include <cstdio>

namespace fixtures {

std::string NmeaChecksummed(const std::string& body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex;
}

} // namespace fixtures
