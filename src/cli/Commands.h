#pragma once

#include <span>
#include <string>
#include <vector>

// Exit statuses of the command line tool.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

using Arguments = std::vector<std::string>;

// One command of tavrel-cli; a new command is one more row of Commands().
struct CliCommand {
    const char* name;
    const char* synopsis;  // the arguments after the name
    const char* summary;   // one line for the overview
    const char* details;   // the rest of the command's --help, may be empty
    int (*run)(const Arguments& args);
};

std::span<const CliCommand> Commands();

// "-" as an output file name: standard output.
inline const std::string kStandardOutput = "-";

inline bool IsStandardOutput(const std::string& out)
{
    return out == kStandardOutput;
}

int ProbeCommand(const Arguments& args);
int TrackCommand(const Arguments& args);
int ScanCommand(const Arguments& args);
int KmlCommand(const Arguments& args);
int GpxCommand(const Arguments& args);
int SaveCommand(const Arguments& args);
int NearCommand(const Arguments& args);
int EventsCommand(const Arguments& args);
int ExportCommand(const Arguments& args);
