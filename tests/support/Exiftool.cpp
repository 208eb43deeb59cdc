/*
 * Runs exiftool once over every file through a shell pipe and parses each printed line into a name
 * and three numbers. The fixes are grouped by file name.
 */
#include "support/Exiftool.h"

#include <cstdio>
#include <sstream>

namespace fixtures {

namespace {

// Wraps `s` in single quotes for the shell, replacing each embedded quote with '\'' (close,
// escaped quote, reopen): a'b becomes 'a'\''b'.
std::string Quoted(const std::string& s)
{
    std::string out = "'";
    for (const char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::map<std::string, std::vector<ExiftoolFix>> ExiftoolFixes(const std::vector<std::string>& files)
{
    // ${Main:FileName}: a plain $FileName prints nothing for embedded documents.
    std::string command = "exiftool -ee -n -q -q -p '${Main:FileName} $GPSLatitude $GPSLongitude $GPSSpeed'";
    for (const std::string& f : files)
        command += ' ' + Quoted(f);
    std::map<std::string, std::vector<ExiftoolFix>> fixes;
    FILE* pipe = popen(command.c_str(), "r");
    // If the pipe cannot be started, the result is an empty map, the same as when no file yields
    // fixes.
    if (!pipe)
        return fixes;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream in(line);
        std::string name;
        ExiftoolFix fix;
        // A line that does not parse as a name followed by three numbers is skipped; -n makes
        // exiftool print plain numbers that the stream can read.
        if (in >> name >> fix.latitude >> fix.longitude >> fix.speed)
            fixes[name].push_back(fix);
    }
    pclose(pipe);
    return fixes;
}

} // namespace fixtures
