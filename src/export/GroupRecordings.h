#pragma once

#include "export/ExportRequest.h"

#include <vector>

class CRecordingLibrary;

// The recordings of one group of the library as an export takes them: each
// front file with its second camera's partner, when there is one.
std::vector<ExportRecording> GroupRecordings(const CRecordingLibrary& library, int group);
