#include "TrackInput.h"
#include "XmlCheck.h"

#include "library/GpxDocument.h"

#include <cstdlib>

namespace {

// GPX 1.1 bounds latitudes to [-90, 90] and longitudes to [-180, 180), as
// written, after rounding.
bool InGpxRange(const xmlNode* point)
{
    const std::string lat = ParsedXml::Attribute(point, "lat");
    const std::string lon = ParsedXml::Attribute(point, "lon");
    char* latEnd = nullptr;
    char* lonEnd = nullptr;
    const double latitude = std::strtod(lat.c_str(), &latEnd);
    const double longitude = std::strtod(lon.c_str(), &lonEnd);
    return !lat.empty() && *latEnd == '\0' && !lon.empty() && *lonEnd == '\0' && latitude >= -90 && latitude <= 90
           && longitude >= -180 && longitude < 180;
}

} // namespace

// Writes the GPX of a recording with a hostile name and GPS payload; the
// document must be well-formed XML that names the recording as it is called
// and holds only positions GPX allows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TrackInput input(data, size);
    const std::string gpx = GpxDocument(input.file, input.fixes);
    const ParsedXml parsed(gpx);
    if (!parsed.WellFormed() || parsed.RootName() != "gpx")
        FailWithDocument("the GPX is not well-formed", gpx);
    if (IsPlainXmlText(input.file.name) && parsed.FirstText("name") != input.file.name)
        FailWithDocument("the GPX does not carry the recording's name", gpx);
    parsed.ForEach("trkpt", [&](const xmlNode* point) {
        if (!InGpxRange(point))
            FailWithDocument("a GPX track point lies outside the GPX ranges", gpx);
    });
    return 0;
}
