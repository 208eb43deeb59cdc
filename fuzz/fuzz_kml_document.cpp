#include "TrackInput.h"
#include "XmlCheck.h"

#include "library/KmlDocument.h"

// Writes the KML of a recording with a hostile name and GPS payload; the
// document must be well-formed XML that names the recording as it is called.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TrackInput input(data, size);
    const std::string kml = KmlDocument(input.file, input.fixes);
    const ParsedXml parsed(kml);
    if (!parsed.WellFormed() || parsed.RootName() != "kml")
        FailWithDocument("the KML is not well-formed", kml);
    if (IsPlainXmlText(input.file.name) && parsed.FirstText("name") != input.file.name)
        FailWithDocument("the KML does not carry the recording's name", kml);
    return 0;
}
