/*
 * Scans the command line for a help or version flag, prints its text to stdout and returns exit
 * status 0; otherwise it returns none so the player starts.
 */
#include "app/InformationOptions.h"

#include "TavrelVersion.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kHelpText =
    "usage: tavrel [PATH]\n"
    "       tavrel --help | --version\n\n"
    "Plays the recordings of a dashboard camera. PATH, a memory card, a folder or\n"
    "a single recording, is opened at once.\n\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n";

} // namespace

std::optional<int> AnswerInformationOptions(int argc, const char* const* argv)
{
    // Index 0 is the program name, and the first flag found wins, so "--version --help" prints
    // only the version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help") {
            std::fputs(kHelpText, stdout);
            return 0;
        }
        if (argument == "-v" || argument == "--version") {
            std::printf("tavrel %s\n%s", TAVREL_VERSION, TAVREL_LICENSE_NOTICE);
            return 0;
        }
    }
    return std::nullopt;
}
