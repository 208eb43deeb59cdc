/*
 * Pulls track points out of GPX text with a forward scan instead of an XML parser. Next finds each
 * "<trkpt" tag, ReadPosition takes lat and lon from its attributes, and ReadChildren reads the
 * child elements up to "</trkpt". The only state is pos_, which each call moves forward, so points
 * come out in document order and a finished walk keeps returning false.
 */
#include "media/GpxTrackPoints.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace {

constexpr std::string_view kSpaces = " \t\r\n";

std::string_view Trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

std::optional<double> ParseNumber(std::string_view text)
{
    text = Trimmed(text);
    // from_chars rejects a leading plus, so it is dropped here before parsing.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be the number: "12.5m", "nan" and "inf" all give nothing.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads `count` digits at `pos`; false when one is not a digit.
bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& value)
{
    value = 0;
    if (pos + count > s.size())
        return false;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// True when `name` starts at `pos` as a whole tag name.
bool TagAt(std::string_view text, std::size_t pos, std::string_view name)
{
    if (text.compare(pos, name.size(), name) != 0)
        return false;
    const std::size_t after = pos + name.size();
    // A following space, '>' or '/' is required, so "trkpt" does not match inside "trkptx", nor at
    // the very end of the text.
    return after < text.size() && (kSpaces.find(text[after]) != std::string_view::npos || text[after] == '>' || text[after] == '/');
}

// The latitude and longitude attributes of a "trkpt" start tag.
bool ReadPosition(std::string_view attributes, GpxTrackPoint& point)
{
    std::optional<double> lat;
    std::optional<double> lon;
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t eq = attributes.find('=', pos);
        if (eq == std::string_view::npos)
            break;
        const std::string_view name = Trimmed(attributes.substr(pos, eq - pos));
        const std::size_t open = attributes.find_first_not_of(kSpaces, eq + 1);
        if (open == std::string_view::npos || (attributes[open] != '"' && attributes[open] != '\''))
            break;
        const std::size_t close = attributes.find(attributes[open], open + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view value = attributes.substr(open + 1, close - open - 1);
        // A repeated lat or lon attribute overwrites the earlier one, and a value that does not
        // parse resets it to nothing.
        if (name == "lat")
            lat = ParseNumber(value);
        else if (name == "lon")
            lon = ParseNumber(value);
        pos = close + 1;
    }
    if (!lat || !lon)
        return false;
    point.latitude = *lat;
    point.longitude = *lon;
    return true;
}

// The children of a track point, in any namespace ("gpxtpx:speed").
void ReadChildren(std::string_view content, GpxTrackPoint& point)
{
    std::size_t pos = 0;
    while ((pos = content.find('<', pos)) != std::string_view::npos) {
        if (content.compare(pos, 4, "<!--") == 0) {
            const std::size_t end = content.find("-->", pos + 4);
            pos = end == std::string_view::npos ? content.size() : end + 3;
            continue;
        }
        // For a closing tag such as "</ele>", the '/' ends the name at once, so the name is empty
        // and matches nothing.
        const std::size_t nameEnd = content.find_first_of(" \t\r\n/>", pos + 1);
        const std::size_t tagEnd = content.find('>', pos);
        if (nameEnd == std::string_view::npos || tagEnd == std::string_view::npos)
            return;
        std::string_view name = content.substr(pos + 1, nameEnd - pos - 1);
        if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        // The text runs to the next '<', so a child with nested markup gives only its leading
        // text.
        const std::string_view text = content.substr(tagEnd + 1, content.find('<', tagEnd) - tagEnd - 1);
        // Each value comes from the first child of its name that parses, and a later duplicate
        // cannot replace it; for fix, the last one wins.
        if (name == "ele" && !point.elevation)
            point.elevation = ParseNumber(text);
        else if (name == "time" && !point.utcMs)
            point.utcMs = ParseIsoTime(Trimmed(text));
        else if (name == "speed" && !point.speedMs)
            point.speedMs = ParseNumber(text);
        else if (name == "course" && !point.courseDegrees)
            point.courseDegrees = ParseNumber(text);
        else if (name == "fix")
            point.noFix = Trimmed(text) == "none";
        pos = tagEnd + 1;
    }
}

} // namespace

bool GpxTrackPoints::Next(GpxTrackPoint& point)
{
    while (pos_ < text_.size()) {
        const std::size_t lt = text_.find('<', pos_);
        if (lt == std::string_view::npos)
            break;
        if (text_.compare(lt, 4, "<!--") == 0) {
            const std::size_t end = text_.find("-->", lt + 4);
            pos_ = end == std::string_view::npos ? text_.size() : end + 3;
            continue;
        }
        if (!TagAt(text_, lt + 1, "trkpt")) {
            pos_ = lt + 1;
            continue;
        }
        const std::size_t tagEnd = text_.find('>', lt);
        if (tagEnd == std::string_view::npos)
            break;
        std::string_view content;
        // A '/' just before '>' marks "<trkpt .../>", which has no children.
        if (text_[tagEnd - 1] == '/') {
            pos_ = tagEnd + 1;
        } else {
            const std::size_t close = text_.find("</trkpt", tagEnd);
            const std::size_t end = close == std::string_view::npos ? text_.size() : close;
            content = text_.substr(tagEnd + 1, end - tagEnd - 1);
            // pos_ stops at "</trkpt", not past it; the next call skips that closing tag because a
            // '/' follows its '<'.
            pos_ = end;
        }
        // The point is reset so that nothing from a previous or rejected point carries over.
        point = GpxTrackPoint{};
        // lt + 6 skips "<trkpt". For a self-closing tag the trailing '/' stays in, and
        // ReadPosition ignores it because no '=' follows.
        if (!ReadPosition(text_.substr(lt + 6, tagEnd - lt - 6), point))
            continue;
        ReadChildren(content, point);
        return true;
    }
    pos_ = text_.size();
    return false;
}

std::optional<std::int64_t> ParseIsoTime(std::string_view text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // A leap second, 60, is accepted and counts as the first second of the next minute.
    if (!Digits(text, 0, 4, y) || text.substr(4, 1) != "-" || !Digits(text, 5, 2, mo) || text.substr(7, 1) != "-" ||
        !Digits(text, 8, 2, d) || text.substr(10, 1) != "T" || !Digits(text, 11, 2, h) || text.substr(13, 1) != ":" ||
        !Digits(text, 14, 2, mi) || text.substr(16, 1) != ":" || !Digits(text, 17, 2, s) || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    std::size_t pos = 19;
    std::int64_t ms = 0;
    if (text.substr(pos, 1) == ".") {
        std::int64_t scale = 1000;
        // Each digit weighs a tenth of the one before: ".5" gives 500 ms and ".123456" gives 123
        // ms, since from the fourth digit scale is 0.
        for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            scale /= 10;
            ms += (text[pos] - '0') * scale;
        }
    }
    std::int64_t offsetMinutes = 0;
    const std::string_view zone = text.substr(pos);
    // Only "Z", nothing, or exactly "+hh:mm" or "-hh:mm" may follow; "+0100" or any other trailing
    // text makes the time invalid.
    if (!zone.empty() && zone != "Z") {
        int zh = 0, zm = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, zh) || zone[3] != ':' ||
            !Digits(zone, 4, 2, zm))
            return std::nullopt;
        offsetMinutes = (zh * 60 + zm) * (zone[0] == '-' ? -1 : 1);
    }
    using namespace std::chrono;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Rejects days a month does not have, such as the 30th of month 2.
    if (!date.ok())
        return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    // The offset is subtracted to reach UTC: 01:00:00+01:00 on day 0 gives (1 * 60 - 60) * 60000 =
    // 0.
    return ((days * 24 + h) * 60 + mi - offsetMinutes) * 60'000 + s * 1000 + ms;
}
