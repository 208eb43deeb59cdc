#include "library/GpxDocument.h"

#include "library/GpsTrack.h"
#include "library/TextFormat.h"
#include "library/TimeText.h"
#include "media/LocalTime.h"

#include <charconv>
#include <optional>

namespace {

constexpr const char* kIsoUtc = "%Y-%m-%dT%H:%M:%SZ";

// The camera's clock runs in local time: a record's own date is converted
// as local wall-clock time. A record without a date is placed by its
// position in the track after the recording's start, when that is known.
std::optional<std::int64_t> PointTime(const RecordingFile& file, std::size_t index, const GpsSample& s)
{
    if (s.HasValidDate()) {
        if (auto t = LocalTimeToEpoch({2000 + s.year, s.month, s.day, s.hour, s.minute, s.second}))
            return t;
    }
    if (file.info.startTime == 0)
        return std::nullopt;
    return file.info.startTime + static_cast<std::int64_t>(index / GpsRecordsPerSecond(file.info));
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
std::optional<WrittenPosition> GpxPosition(const GpsSample& s)
{
    WrittenPosition p;
    AppendFixed(p.latitude, s.LatitudeDegrees(), 6);
    AppendFixed(p.longitude, s.LongitudeDegrees(), 6);
    const double latitude = WrittenValue(p.latitude);
    const double longitude = WrittenValue(p.longitude);
    if (latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude < 180)
        return p;
    return std::nullopt;
}

void AppendPoint(std::string& out, const RecordingFile& file, std::size_t index, const GpsSample& s,
                 const WrittenPosition& position)
{
    out += "      <trkpt lat=\"" + position.latitude + "\" lon=\"" + position.longitude + "\">\n"
           "        <ele>" + std::to_string(s.altitude) + "</ele>\n";
    if (const auto t = PointTime(file, index, s))
        out += "        <time>" + UtcTimeText(*t, kIsoUtc) + "</time>\n";
    out += "        <extensions>\n"
           "          <gpxtpx:TrackPointExtension>\n"
           "            <gpxtpx:speed>";
    AppendFixed(out, s.speed / 3.6, 2);
    // The stored heading counts 2-degree steps up to 510; courses stay below 360.
    out += "</gpxtpx:speed>\n"
           "            <gpxtpx:course>" + std::to_string(s.HeadingDegrees() % 360) + "</gpxtpx:course>\n"
           "          </gpxtpx:TrackPointExtension>\n"
           "        </extensions>\n"
           "      </trkpt>\n";
}

} // namespace

void WriteGpxDocument(const RecordingFile& file, std::span<const std::uint8_t> gpsPayload, const TextSink& sink)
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
    GpsTrack(gpsPayload).ForEachTrackPoint([&](std::size_t index, const GpsSample& s) {
        if (const auto position = GpxPosition(s))
            AppendPoint(buffer.Text(), file, index, s, *position);
    });
    buffer.Text() += "    </trkseg>\n"
                     "  </trk>\n"
                     "</gpx>\n";
}
