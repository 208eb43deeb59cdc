/*
 * Renders receiver fixes as the NMEA or GPX text found in side files beside a video. Time-of-day
 * and date strings are derived from one UTC millisecond count. Gga and Rmc each build one
 * checksummed sentence, NmeaReport joins them with a constant GSA, and NmeaFileText repeats that
 * for each fix.
 */
#include "support/SideFileWriter.h"

#include <cstdio>

namespace fixtures {

namespace {

// 1 m/s is 3600 m per hour, or 3600/1852 ≈ 1.944 nautical miles per hour.
constexpr double kKnotsPerMetreSecond = 3600.0 / 1852.0;

std::string TimeOfDay(std::int64_t utcMs)
{
    const std::int64_t ms = utcMs % 86'400'000;
    char text[32];
    // hhmmss.ss with centiseconds: 52,200,500 ms gives 14 h, 30 min, 0 s and 500/10 = 50, so
    // "143000.50".
    std::snprintf(text, sizeof text, "%02lld%02lld%02lld.%02lld", static_cast<long long>(ms / 3'600'000),
                  static_cast<long long>(ms / 60'000 % 60), static_cast<long long>(ms / 1000 % 60),
                  static_cast<long long>(ms % 1000 / 10));
    return text;
}

// Civil date of a day count from 1970-01-01.
void CivilDate(std::int64_t days, int& year, int& month, int& day)
{
    // Shifts day 0 to 0000-03-01 so each leap day ends a counted year; days 0 becomes 719468, era
    // 4, day of era 135080, year of era 369, day of year 306, mp 10, and thus 1970-01-01.
    days += 719468;
    // Floors the division for negative day counts so an era of 146097 days (400 years) is never
    // rounded toward zero.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<int>(days - era * 146097);
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February count in the year after the March-based year of era.
    year = static_cast<int>(yearOfEra + era * 400) + (month <= 2);
}

// "YYYY-MM-DD" or, for NMEA, "ddmmyy".
std::string Date(std::int64_t utcMs, bool nmea)
{
    int year = 0, month = 0, day = 0;
    // Whole days since 1970, so any time within a day gives the same date.
    CivilDate(utcMs / 86'400'000, year, month, day);
    char text[64];
    if (nmea)
        std::snprintf(text, sizeof text, "%02d%02d%02d", day, month, year % 100);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string Gga(const SideFix& f)
{
    char tail[64];
    // Only the quality and altitude vary; the remaining GGA fields are constants.
    std::snprintf(tail, sizeof tail, "%d,08,0.9,%.1f,M,47.0,M,,", f.valid ? 1 : 0, f.altitude);
    // For an invalid fix the three commas leave the four latitude, hemisphere, longitude and
    // hemisphere fields empty.
    const std::string position = f.valid ? NmeaAngle(f.latitude, 2, 4, 'N', 'S') + ',' +
                                               NmeaAngle(f.longitude, 3, 4, 'E', 'W')
                                         : std::string(",,,");
    return NmeaChecksummed("GPGGA," + TimeOfDay(f.utcMs) + ',' + position + ',' + (f.valid ? tail : "0,00,,,M,,M,,"));
}

std::string Rmc(const SideFix& f)
{
    const std::string ddmmyy = Date(f.utcMs, true);
    // Status V with empty position, speed and course, but still with time and date.
    if (!f.valid)
        return NmeaChecksummed("GPRMC," + TimeOfDay(f.utcMs) + ",V,,,,,,," + ddmmyy + ",,,N");
    char motion[64];
    // Speed is written in knots with three decimals: 10 m/s gives "19.438,".
    std::snprintf(motion, sizeof motion, "%.3f,", f.speedMs * kKnotsPerMetreSecond);
    // No course leaves the field empty; std::to_string writes six decimals.
    std::string course = f.course ? std::to_string(*f.course) : std::string();
    return NmeaChecksummed("GPRMC," + TimeOfDay(f.utcMs) + ",A," + NmeaAngle(f.latitude, 2, 4, 'N', 'S') + ',' +
                               NmeaAngle(f.longitude, 3, 4, 'E', 'W') + ',' + motion + course + ',' + ddmmyy + ",,,A");
}

} // namespace

std::string NmeaReport(const SideFix& fix, bool rmcFirst)
{
    const std::string gga = Gga(fix) + "\r\n";
    const std::string rmc = Rmc(fix) + "\r\n";
    // The GSA follows both sentences in either order.
    return (rmcFirst ? rmc + gga : gga + rmc) + NmeaChecksummed("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1") + "\r\n";
}

std::string NmeaFileText(const std::vector<SideFix>& fixes)
{
    std::string text;
    for (const SideFix& f : fixes)
        text += NmeaReport(f);
    return text;
}

std::string GpxFileText(const std::vector<SideFix>& fixes, bool withSpeed)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<gpx version=\"1.0\" creator=\"camera\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
                       "<trk><name>drive</name><trkseg>\n";
    for (const SideFix& f : fixes) {
        char point[512];
        const std::int64_t ms = f.utcMs % 1000;
        // Seconds within the day, split into hours, minutes and seconds below.
        const std::int64_t s = f.utcMs / 1000 % 86400;
        std::snprintf(point, sizeof point, "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.2f</ele><time>%sT%02lld:%02lld:%02lld.%03lldZ</time>",
                      f.latitude, f.longitude, f.altitude, Date(f.utcMs, false).c_str(),
                      static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60),
                      static_cast<long long>(ms));
        text += point;
        if (withSpeed)
            text += "<speed>" + std::to_string(f.speedMs) + "</speed>";
        if (f.course)
            text += "<course>" + std::to_string(*f.course) + "</course>";
        text += "</trkpt>\n";
    }
    return text + "</trkseg></trk>\n</gpx>\n";
}

} // namespace fixtures
