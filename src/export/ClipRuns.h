#pragma once

#include "export/ClipPart.h"

#include <optional>
#include <string>
#include <vector>

// Splits one camera's parts into runs that can be joined: a missing file
// (an empty part) or a change of picture or sound format between two
// recordings starts a new run, since a joined file has one header for all.
// False with `error` set when a file cannot be opened as media.
bool SplitIntoRuns(const std::vector<std::optional<ClipPart>>& parts, std::vector<ClipRun>& runs,
                   std::string& error);
