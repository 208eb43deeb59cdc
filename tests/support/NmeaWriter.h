#pragma once

#include <string>

namespace fixtures {

// "$body*hh" with the checksum a receiver writes.
std::string NmeaChecksummed(const std::string& body);

} // namespace fixtures
