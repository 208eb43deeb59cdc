#pragma once

#include <string>

// The second camera's recording that belongs to `path`: the same name with
// the character before the extension made "R", in the same folder or else in
// the sibling folder whose name's last character is made "R" as well. Empty
// when neither file exists. A front recording whose name already ends in "R"
// is its own partner. Another camera family's recording (CameraNames.h) finds
// its partner by that family's naming and folders; a rear one has none.
std::string PartnerPath(const std::string& path);

// The name the second camera gives the recording that goes with `name`: the
// character before the extension made "R". Empty for a name without one.
std::string PartnerName(const std::string& name);
