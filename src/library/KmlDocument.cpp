/*
 * Builds a KML document for one recording in a text buffer over the sink: a fixed header naming
 * the file and a blue line style, then one coordinate line per fix marked onRoute, then the
 * closing tags. Description and AppendPoint only feed that single write.
 */
#include "library/KmlDocument.h"

#include "library/TextFormat.h"
#include "library/TimeText.h"

namespace {

// Which recording the track is: its path below the scanned root and its start time.
std::string Description(const RecordingFile& file)
{
    // The subfolder and name are wrapped in double quotes and the local start time follows after a
    // space; the caller passes the whole string through XmlText, so the quotes are escaped there.
    return '"' + file.subfolder + '/' + file.name + '"' + LocalTimeText(file.info.startTime, " %Y/%m/%d %H:%M:%S");
}

void AppendPoint(std::string& out, const GpsFix& f)
{
    // KML orders each tuple longitude, latitude, altitude; both angles get six decimals and the
    // altitude is written as a whole number.
    AppendFixed(out, f.longitude, 6);
    out += ',';
    AppendFixed(out, f.latitude, 6);
    out += ',';
    out += WholeNumberText(f.altitude);
    out += '\n';
}

} // namespace

void WriteKmlDocument(const RecordingFile& file, std::span<const GpsFix> fixes, const TextSink& sink)
{
    TextBuffer buffer(sink);
    buffer.Text() += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                     "  <Document>\n"
                     "    <name>" + XmlText(file.name) + "</name>\n"
                     "\t<description></description>\n"
                     "    <Style id=\"blueLine\">\n"
                     "      <LineStyle>\n"
                     "        <color>ffff0000</color>\n"
                     "        <width>4</width>\n"
                     "      </LineStyle>\n"
                     "    </Style>\n"
                     "    <Placemark>\n"
                     "      <name>CAR PATH</name>\n"
                     "      <description>GPS Path of Rov EV " + XmlText(Description(file)) + "</description>\n"
                     "      <styleUrl>#blueLine</styleUrl>\n"
                     "      <LineString>\n"
                     "        <altitudeMode>relative</altitudeMode>\n"
                     "        <coordinates>\n";
    // Fixes not on the route are skipped, so with none the coordinates element holds only line
    // breaks and indentation.
    for (const GpsFix& f : fixes)
        if (f.onRoute)
            AppendPoint(buffer.Text(), f);
    buffer.Text() += "\n"
                     "        </coordinates>\n"
                     "      </LineString>\n"
                     "    </Placemark>\n"
                     "  </Document>\n"
                     "</kml>\n";
}
