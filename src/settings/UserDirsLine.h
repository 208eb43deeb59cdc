#pragma once

#include <optional>
#include <string>
#include <string_view>

// The value a line of the user-dirs file gives the variable `name`, read as
// the shell reads it when the desktop's own tools source the file: quoted or
// not, single or double quotes, backslash escapes, $VAR and ${VAR} from the
// environment, a trailing comment or a following command after ';'. Nothing
// when the line does not assign `name`, or assigns it in a way that needs
// more of a shell than this (command substitution, a value over several
// lines, an assignment that only prefixes a command).
std::optional<std::string> UserDirsAssignment(std::string_view line, std::string_view name);
