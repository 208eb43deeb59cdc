#pragma once

#include "cli/Commands.h"
#include "export/ExportRequest.h"

#include <cstdint>
#include <optional>
#include <string>

// PATH --from T --to T [--event N] [--compose pip|side] [--lossless]
// [--overwrite] [-o DIR]
struct ExportArguments {
    std::string path;
    std::string from;  // empty when not given
    std::string to;
    int event = 0;     // 1 for the group's first G-force event; 0 for none
    std::optional<ComposeLayout> compose;
    bool lossless = false;
    bool overwrite = false;
    std::string out;   // empty: the default folder
};

// Empty, after a message naming what does not fit, when the arguments are wrong.
std::optional<ExportArguments> ParseExportArguments(const Arguments& args);

// A time argument as ms from the group's start: seconds ("12.5"), or a time
// of day on the recordings' clock ("10:01:30") when the group's start on
// that clock (`groupStart`, seconds since 1970) is known. A clock time
// before the start is taken on the next day, for a group that runs past
// midnight. Empty when the text is neither.
std::optional<std::int64_t> GroupTimeMs(const std::string& text, std::int64_t groupStart);
