#pragma once

#include <string>

class CRecordingLibrary;
struct RecordingFile;

// Loads a folder (scanned with the recording name rule) or a single file
// into the library, as the window's open command does; reports a missing
// path on standard error and returns false.
bool LoadSource(CRecordingLibrary& library, const std::string& path);

// A recording's path as printed: the library joins root, sub-folder and name
// with a separator each, which doubles some; here they are folded.
std::string PrintedPath(const RecordingFile& file);
