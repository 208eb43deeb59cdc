#pragma once

#include <string>

// True when both paths name regular files of the same size and bytes: an
// archive file counts as the card's recording only then, since cameras
// number their files anew after a format.
bool SameFileContent(const std::string& a, const std::string& b);
