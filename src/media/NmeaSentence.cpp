/*
 * Validates and decodes single RMC and GGA sentences. ParseNmeaSentence checks the checksum with
 * CheckedBody, splits the body into at most 20 fields, and picks the parser by the last three
 * letters of the address. ParseRmc or ParseGga then fill the output field by field and fail on the
 * first field out of form or range.
 */
#include "media/NmeaSentence.h"

#include "media/NmeaDegrees.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

constexpr double kKmhPerKnot = 1.852;
constexpr std::size_t kMaxFields = 20;

// The comma-separated fields of a sentence body, the address ("GPRMC") first.
struct Fields {
    std::array<std::string_view, kMaxFields> at{};
    std::size_t count = 0;

    // Fields past count read as empty, so a parser can index up to its last field without checking
    // count.
    std::string_view operator[](std::size_t i) const { return i < count ? at[i] : std::string_view{}; }
};

Fields SplitFields(std::string_view body)
{
    Fields fields;
    // Once 20 fields are taken, the rest of the body is dropped; no parser reads past field 9.
    while (fields.count < kMaxFields) {
        const std::size_t comma = body.find(',');
        fields.at[fields.count++] = body.substr(0, comma);
        if (comma == std::string_view::npos)
            break;
        body.remove_prefix(comma + 1);
    }
    return fields;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The text between "$" and "*", once the checksum after "*" (if any) matches
// the exclusive or of its bytes. Empty for a damaged sentence.
std::string_view CheckedBody(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    if (line.empty() || line.front() != '$')
        return {};
    line.remove_prefix(1);
    const std::size_t star = line.find('*');
    // Without a '*' there is no checksum to test, so the body is taken as it is.
    if (star == std::string_view::npos)
        return line;
    const std::string_view body = line.substr(0, star);
    const std::string_view sum = line.substr(star + 1);
    if (sum.size() != 2 || HexDigit(sum[0]) < 0 || HexDigit(sum[1]) < 0)
        return {};
    unsigned expected = 0;
    for (const char c : body)
        expected ^= static_cast<unsigned char>(c);
    // A body of "A" alone XORs to 0x41 and so needs "*41"; hex letters may be in either case.
    return expected == static_cast<unsigned>(HexDigit(sum[0]) * 16 + HexDigit(sum[1])) ? body : std::string_view{};
}

// A plain decimal number: digits with at most one point, a leading minus when
// `signedValue`. Exponents, "inf" and "nan" are no numbers a receiver writes.
bool ParseDecimal(std::string_view text, double& value, bool signedValue = false)
{
    std::string_view digits = text;
    if (signedValue && !digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    bool point = false;
    bool digit = false;
    for (const char c : digits) {
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return false;
    }
    // digit rules out "" and "." alone. Since only digits, one point and a leading minus got
    // through, from_chars reads the same text that was scanned.
    return digit && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
}

// At most nine digits, so that the value fits; no field of a sentence needs more.
bool ParseDigits(std::string_view text, int& value)
{
    constexpr std::size_t kMaxDigits = 9;
    value = 0;
    if (text.size() > kMaxDigits)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return !text.empty();
}

// "hhmmss" with optional fractions of a second; -1 for an empty field.
bool ParseTimeOfDay(std::string_view text, std::int64_t& ms)
{
    ms = -1;
    if (text.empty())
        return true;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (text.size() < 6 || !ParseDigits(text.substr(0, 2), hour) || !ParseDigits(text.substr(2, 2), minute) ||
        !ParseDigits(text.substr(4, 2), second) || hour > 23 || minute > 59 || second > 60)
        return false;
    double fraction = 0;
    // The fraction is parsed with its point: "123519.25" gives 0.25, and (12 * 3600 + 35 * 60 +
    // 19) * 1000 + 250 = 45,319,250 ms.
    if (text.size() > 6 && (text[6] != '.' || !ParseDecimal(text.substr(6), fraction)))
        return false;
    ms = ((hour * 60 + minute) * 60 + second) * 1000LL + std::llround(fraction * 1000);
    return true;
}

// "ddmm.mmmm" (latitude) or "dddmm.mmmm" (longitude) with its hemisphere.
bool ParseAngle(std::string_view text, std::string_view hemisphere, char positive, char negative, double limit,
                double& degrees)
{
    double value = 0;
    if (!ParseDecimal(text, value) || hemisphere.size() != 1 ||
        (hemisphere[0] != positive && hemisphere[0] != negative))
        return false;
    degrees = NmeaToDegrees(value);
    // Minutes of 60 or more are no position, and neither is 9100.0 as a latitude, which would be
    // 91 degrees. For example, 4807.038 gives 48 + 7.038 / 60 = 48.1173.
    if (std::fmod(value, 100) >= 60 || degrees > limit)
        return false;
    if (hemisphere[0] == negative)
        degrees = -degrees;
    return true;
}

bool ParsePosition(const Fields& f, std::size_t first, NmeaSentence& out)
{
    return ParseAngle(f[first], f[first + 1], 'N', 'S', 90, out.latitude) &&
           ParseAngle(f[first + 2], f[first + 3], 'E', 'W', 180, out.longitude);
}

// An empty field means 0 for the optional numbers (speed, course).
bool ParseOptional(std::string_view text, double& value)
{
    value = 0;
    return text.empty() || ParseDecimal(text, value);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day)
{
    // Counting years from March puts the leap day last, so each year's day numbers need no
    // leap-year test.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the count this formula reaches for year 1970, month 1, day 1, so that day gives 0.
    return era * 146097LL + dayOfEra - 719468;
}

// "ddmmyy"; two-digit years from 70 on are the 1900s, as receivers count them.
bool ParseDate(std::string_view text, std::int64_t timeOfDayMs, std::int64_t& utcMs)
{
    utcMs = 0;
    if (text.empty())
        return true;
    int day = 0;
    int month = 0;
    int year = 0;
    if (text.size() != 6 || !ParseDigits(text.substr(0, 2), day) || !ParseDigits(text.substr(2, 2), month) ||
        !ParseDigits(text.substr(4, 2), year) || day < 1 || day > 31 || month < 1 || month > 12)
        return false;
    // With an empty time field the date is still checked but not turned into a time, so utcMs
    // stays 0.
    if (timeOfDayMs >= 0)
        utcMs = DaysFromCivil(year + (year >= 70 ? 1900 : 2000), month, day) * 86'400'000 + timeOfDayMs;
    return true;
}

// $--RMC,time,status,lat,N/S,lon,E/W,knots,course,date,...
bool ParseRmc(const Fields& f, NmeaSentence& out)
{
    if (f.count < 10 || !ParseTimeOfDay(f[1], out.timeOfDayMs) || !ParseDate(f[9], out.timeOfDayMs, out.utcMs))
        return false;
    // Status "V" is a valid sentence without a fix, so it returns true with time and date but no
    // position. Any other status fails.
    if (f[2] != "A")
        return f[2] == "V";
    double knots = 0;
    if (!ParsePosition(f, 3, out) || !ParseOptional(f[7], knots) || !ParseOptional(f[8], out.headingDegrees))
        return false;
    out.fix = true;
    out.speedKmh = knots * kKmhPerKnot;
    return true;
}

// $--GGA,time,lat,N/S,lon,E/W,quality,satellites,hdop,altitude,M,...
bool ParseGga(const Fields& f, NmeaSentence& out)
{
    int quality = 0;
    // Field 9 must exist (count >= 10), though it may be empty. An empty quality field reads as 0.
    if (f.count < 10 || !ParseTimeOfDay(f[1], out.timeOfDayMs) || (!f[6].empty() && !ParseDigits(f[6], quality)))
        return false;
    // Quality 0 means no fix; the sentence is still valid and only its time is returned.
    if (quality == 0)
        return true;
    if (!ParsePosition(f, 2, out))
        return false;
    out.fix = true;
    out.hasAltitude = !f[9].empty();
    // hasAltitude is set before parsing, so a damaged altitude fails the whole sentence instead of
    // being reported as missing.
    return f[9].empty() || ParseDecimal(f[9], out.altitude, true);
}

} // namespace

bool ParseNmeaSentence(std::string_view line, NmeaSentence& out)
{
    out = NmeaSentence{};
    // A damaged sentence yields an empty body, hence one empty field and an address of size 0,
    // which fails the test below.
    const Fields fields = SplitFields(CheckedBody(line));
    const std::string_view address = fields[0];
    if (address.size() != 5)
        return false;
    // The first two letters are the talker, so "GNRMC" and "GPRMC" both become "RMC".
    const std::string_view type = address.substr(2);
    if (type == "RMC") {
        out.kind = NmeaKind::Rmc;
        return ParseRmc(fields, out);
    }
    if (type == "GGA") {
        out.kind = NmeaKind::Gga;
        return ParseGga(fields, out);
    }
    return false;
}
