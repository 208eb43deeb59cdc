/*
 * Entry point of tavrel-cli: it sends the first argument to the matching command from Commands(),
 * handles --help, -h and --version, and turns a failed write to standard output into a failing
 * exit status.
 */
#include "cli/Commands.h"

#include "TavrelVersion.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kExitStatusText =
    "exit status: 0 when all went well, 1 when some input could not be read or some\n"
    "output could not be written, 2 for a usage error or a path that does not exist\n";

void PrintOverview(std::FILE* to)
{
    std::fputs("usage: tavrel-cli COMMAND ...\n"
               "       tavrel-cli COMMAND --help\n"
               "       tavrel-cli --version\n\n",
               to);
    for (const CliCommand& command : Commands()) {
        const std::string call = std::string(command.name) + ' ' + command.synopsis;
        // Command and synopsis are padded to 46 columns so the summaries line up.
        std::fprintf(to, "  %-46s %s\n", call.c_str(), command.summary);
    }
    std::fprintf(to, "\n%s", kExitStatusText);
}

void PrintCommandHelp(const CliCommand& command)
{
    std::printf("usage: tavrel-cli %s %s\n%s.\n", command.name, command.synopsis, command.summary);
    // An empty details text adds no section.
    if (*command.details)
        std::printf("\n%s", command.details);
    std::printf("\n%s", kExitStatusText);
}

bool IsHelp(const std::string& arg)
{
    return arg == "--help" || arg == "-h";
}

// Output that never reached its file (a full disk behind a redirection)
// makes the run fail even when the command itself succeeded.
int FinishStandardOutput(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("tavrel-cli: cannot write standard output\n", stderr);
        // std::max keeps a usage status of 2 instead of lowering it to 1.
        return std::max<int>(status, kExitFailed);
    }
    return status;
}

int Run(const Arguments& args)
{
    if (args.empty()) {
        PrintOverview(stderr);
        return kExitUsage;
    }
    // Help and version count only as the first argument; the overview goes to stdout with status 0
    // when asked for, and to stderr on error.
    if (IsHelp(args[0])) {
        PrintOverview(stdout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::printf("tavrel-cli %s\n%s", TAVREL_VERSION, TAVREL_LICENSE_NOTICE);
        return kExitOk;
    }
    const auto commands = Commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const CliCommand& c) { return args[0] == c.name; });
    if (command == commands.end()) {
        std::fprintf(stderr, "tavrel-cli: unknown command %s\n", args[0].c_str());
        PrintOverview(stderr);
        return kExitUsage;
    }
    const Arguments rest(args.begin() + 1, args.end());
    // A help flag anywhere after the command wins over running it, even where it would be a file
    // name.
    if (std::any_of(rest.begin(), rest.end(), IsHelp)) {
        PrintCommandHelp(*command);
        return kExitOk;
    }
    return command->run(rest);
}

} // namespace

int main(int argc, char** argv)
{
    // The program name is dropped, and the flush check runs after every command, help included.
    return FinishStandardOutput(Run(Arguments(argv + 1, argv + argc)));
}
