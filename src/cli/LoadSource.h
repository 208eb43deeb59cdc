#pragma once

#include <string>

class CRecordingLibrary;
struct RecordingFile;

// Loads a folder (scanned with the recording name rule) or a single file
// into the library, as the window's open command does. kExitUsage after a
// message when the path does not exist; kExitFailed when something could not
// be read: each damaged recording, or a single file that gave no recording,
// is named on standard error with the reason. The library holds what loaded.
int LoadSource(CRecordingLibrary& library, const std::string& path);

// A recording's path as printed: the library joins root, sub-folder and name
// with a separator each, which doubles some; here they are folded.
std::string PrintedPath(const RecordingFile& file);
