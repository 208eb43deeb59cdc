#pragma once

#include <optional>

// --help and --version of the player, answered before Qt starts: they must
// work where no display can be reached (a terminal without one, a package
// check), as tavrel-cli's do. The exit status when one was asked for; none
// when the player is to start. Arguments after "--" are paths, not options.
std::optional<int> AnswerInformationOptions(int argc, const char* const* argv);
