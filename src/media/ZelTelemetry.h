#pragma once

#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <string>

// Decodes the "gps0"/"gsen" payloads of a MOV or AVI recording.
void DecodeZel(const std::string& path, const VideoFileInfo& info, Telemetry& out);
