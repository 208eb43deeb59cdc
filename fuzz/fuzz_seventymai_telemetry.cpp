#include "FuzzFile.h"
#include "TelemetryCheck.h"

#include "media/CZel3gpParser.h"
#include "media/ReadTelemetry.h"

// Parses the input as a recording and decodes what the parse found. An input
// the parse does not take for this family is decoded as its "GPS " box, so
// that the decoder sees every input and not only the few that pass the box
// walk.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = WriteFuzzInput(data, size, "NO20230401-120000-000001F.MP4");
    VideoFileInfo info;
    CZel3gpParser parser;
    parser.SetInfoTarget(&info);
    if (parser.Parse(path) != 0 || info.family != TelemetryFamily::SeventyMai) {
        info = VideoFileInfo{};
        info.family = TelemetryFamily::SeventyMai;
        info.fileSize = size;
        info.durationMs = 60000;
        info.gpsSize = static_cast<std::uint32_t>(size);
    }
    CheckTelemetry(ReadTelemetry(path, info), size);
    return 0;
}
