#include "library/GpxDocument.h"

#include "library/TextFormat.h"
#include "library/TimeText.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr const char* kIsoUtc = "%Y-%m-%dT%H:%M:%SZ";

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// Whole degrees in 0..359.
long WholeCourse(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    const long whole = std::lround(std::fmod(degrees, 360));
    return (whole % 360 + 360) % 360;
}

// The receiver's own time when the fix states it; else the fix is placed by
// its playing time after the recording's start, when that is known.
std::optional<std::int64_t> PointTime(const RecordingFile& file, const GpsFix& f)
{
    if (f.utcMs != 0)
        return FloorDiv(f.utcMs, 1000);
    if (file.info.startTime == 0)
        return std::nullopt;
    return file.info.startTime + FloorDiv(f.timeMs, 1000);
}

// A position as written, with the six decimals GPX readers see.
struct WrittenPosition {
    std::string latitude;
    std::string longitude;
};

double WrittenValue(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// GPX bounds latitudes to [-90, 90] and longitudes to [-180, 180); the
// camera's own range test is far looser. The bounds hold for the numbers
// as written, so a longitude just below 180 that rounds to 180 is left out
// like any other.
std::optional<WrittenPosition> GpxPosition(const GpsFix& f)
{
    WrittenPosition p;
    AppendFixed(p.latitude, f.latitude, 6);
    AppendFixed(p.longitude, f.longitude, 6);
    const double latitude = WrittenValue(p.latitude);
    const double longitude = WrittenValue(p.longitude);
    if (latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude < 180)
        return p;
    return std::nullopt;
}

void AppendPoint(std::string& out, const RecordingFile& file, const GpsFix& f, const WrittenPosition& position)
{
    out += "      <trkpt lat=\"" + position.latitude + "\" lon=\"" + position.longitude + "\">\n"
           "        <ele>" + WholeNumberText(f.altitude) + "</ele>\n";
    if (const auto t = PointTime(file, f))
        out += "        <time>" + UtcTimeText(*t, kIsoUtc) + "</time>\n";
    out += "        <extensions>\n"
           "          <gpxtpx:TrackPointExtension>\n"
           "            <gpxtpx:speed>";
    AppendFixed(out, f.speedKmh / 3.6, 2);
    // Some cameras store headings up to 510 degrees; courses stay below 360.
    out += "</gpxtpx:speed>\n"
           "            <gpxtpx:course>" + std::to_string(WholeCourse(f.headingDegrees)) + "</gpxtpx:course>\n"
           "          </gpxtpx:TrackPointExtension>\n"
           "        </extensions>\n"
           "      </trkpt>\n";
}

} // namespace

void WriteGpxDocument(const RecordingFile& file, std::span<const GpsFix> fixes, const TextSink& sink)
{
    const std::string name = XmlText(file.name);
    TextBuffer buffer(sink);
    std::string& head = buffer.Text();
    head += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx version=\"1.1\" creator=\"Tavrel\"\n"
            "     xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
            "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n"
            "  <metadata>\n"
            "    <name>" + name + "</name>\n";
    if (file.info.startTime != 0)
        head += "    <time>" + UtcTimeText(file.info.startTime, kIsoUtc) + "</time>\n";
    head += "  </metadata>\n"
            "  <trk>\n"
            "    <name>" + name + "</name>\n"
            "    <trkseg>\n";
    for (const GpsFix& f : fixes) {
        if (!f.onRoute)
            continue;
        if (const auto position = GpxPosition(f))
            AppendPoint(buffer.Text(), file, f, *position);
    }
    buffer.Text() += "    </trkseg>\n"
                     "  </trk>\n"
                     "</gpx>\n";
}
