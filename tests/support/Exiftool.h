#pragma once

#include <map>
#include <string>
#include <vector>

namespace fixtures {

// One position as exiftool decodes it: degrees, and the speed in the unit
// exiftool gives the family (km/h for most, m/s for GoPro).
struct ExiftoolFix {
    double latitude = 0;
    double longitude = 0;
    double speed = 0;
};

// The fixes exiftool extracts from each of `files` (`exiftool -ee -n`), by
// file name. One call for all files: starting exiftool costs a quarter of a
// second. A file of which it extracts nothing has no entry.
std::map<std::string, std::vector<ExiftoolFix>> ExiftoolFixes(const std::vector<std::string>& files);

} // namespace fixtures
