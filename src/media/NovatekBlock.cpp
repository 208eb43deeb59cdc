#include "media/NovatekBlock.h"

#include "media/LittleEndian.h"
#include "media/LocalTime.h"
#include "media/NmeaDegrees.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr double kKnotsToKmh = 1.852;
constexpr double kMetresPerSecondToKmh = 3.6;

// Bounds-checked reads: a value past the bytes at hand reads as zero, so a
// short block can never be read past its end.
class BlockBytes {
public:
    BlockBytes(std::span<const std::uint8_t> bytes, std::uint64_t boxSize) : bytes_(bytes), boxSize_(boxSize) {}

    std::uint64_t BoxSize() const { return boxSize_; }
    std::size_t Size() const { return bytes_.size(); }
    std::uint8_t At(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
    bool Has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    bool IsText(std::size_t at, std::string_view text) const
    {
        return Has(at, text.size()) && std::memcmp(bytes_.data() + at, text.data(), text.size()) == 0;
    }
    bool IsZero(std::size_t at, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (!Has(at + i, 1) || At(at + i) != 0)
                return false;
        return true;
    }
    bool IsNorthSouth(std::size_t at) const { return At(at) == 'N' || At(at) == 'S'; }
    bool IsEastWest(std::size_t at) const { return At(at) == 'E' || At(at) == 'W'; }
    bool IsDigits(std::size_t at, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (!Has(at + i, 1) || At(at + i) < '0' || At(at + i) > '9')
                return false;
        return true;
    }
    std::uint32_t U32(std::size_t at) const { return Has(at, 4) ? ReadU32LE(bytes_.data() + at) : 0; }
    std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::uint32_t U32BE(std::size_t at) const { return Has(at, 4) ? ReadU32BE(bytes_.data() + at) : 0; }
    std::uint16_t U16BE(std::size_t at) const { return Has(at, 2) ? ReadU16BE(bytes_.data() + at) : 0; }
    float F32(std::size_t at) const { return std::bit_cast<float>(U32(at)); }
    double F64(std::size_t at) const { return Has(at, 8) ? ReadDoubleLE(bytes_.data() + at) : 0.0; }
    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t boxSize_;
};

struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;

    bool Valid() const
    {
        return year >= 1970 && year <= 2200 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 &&
               minute <= 59 && second >= 0 && second < 61;
    }
};

// Milliseconds since 1970 of a UTC date, or nothing for a date no receiver gives.
std::optional<std::int64_t> UtcMs(const DateTime& t)
{
    using namespace std::chrono;
    if (!t.Valid())
        return std::nullopt;
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
    if (!date.ok())
        return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return (days * 86'400 + t.hour * 3'600 + t.minute * 60) * 1000 + std::llround(t.second * 1000);
}

// A stored date field; -1, which no date accepts, for a value no date has.
int DateField(std::uint32_t stored) { return stored > 9999 ? -1 : static_cast<int>(stored); }

// Most layouts store the year as years since 2000; some store it whole.
int FullYear(std::uint32_t stored) { return stored < 2000 ? static_cast<int>(stored) + 2000 : DateField(stored); }

enum class Number : std::uint8_t { None, Float, Double, Int, Int1e7 };

struct Field {
    std::uint16_t at = 0;
    Number type = Number::None;
};

// A layout of plain values at fixed offsets. Latitude and longitude are in
// degrees and minutes unless stored as 1e-7 degree integers; their
// signs come from the hemisphere letters. The date fields are 32-bit.
struct FixedLayout {
    std::uint16_t hour, minute, second, year, month, day;
    std::uint16_t status, northSouth, eastWest;
    Field latitude, longitude;
    Field speed;
    double speedToKmh;
    Field heading;
    double headingTurn;  // a firmware that measures from the south stores 180 degrees off
    Field altitude;
    double altitudeScale;
    std::uint16_t accelerations;  // three signed 32-bit values, 0: none
    double accelerationScale;     // stored units per g
};

double ReadNumber(const BlockBytes& b, Field f)
{
    switch (f.type) {
    case Number::None: return 0;
    case Number::Float: return b.F32(f.at);
    case Number::Double: return b.F64(f.at);
    case Number::Int: return b.S32(f.at);
    case Number::Int1e7: return b.S32(f.at) / 1e7;
    }
    return 0;
}

// Accelerometer scales, in stored units per g: 1/256 g (24.8 fixed point)
// from the NMEA-text and A119v3 firmware, milli-g from the others (the
// milli-g scale is not confirmed for every camera that writes it).
constexpr double kFixedPoint256 = 256;
constexpr double kMilliG = 1000;

// Each layout's offsets: hour, minute, second, year, month, day; status
// ('A': a fix), the two hemisphere letters; then the values.
constexpr FixedLayout kClassic{48,  52, 56, 60, 64, 68, 72, 73, 74, {76, Number::Float}, {80, Number::Float},
                               {84, Number::Float}, kKnotsToKmh, {88, Number::Float}, 0, {}, 0, 0, 0};
constexpr FixedLayout kIntegerDegrees{48, 52, 56, 60, 64, 68, 72, 73, 74, {0x4c, Number::Int1e7}, {0x50, Number::Int1e7},
                                      {0x54, Number::Int}, kMetresPerSecondToKmh / 100, {}, 0,
                                      {0x58, Number::Float}, 1.0 / 1000, 0, 0};
constexpr FixedLayout kA119v3{16,  20, 24, 28, 32, 36, 40, 41, 42, {0x2c, Number::Float}, {0x30, Number::Float},
                              {0x34, Number::Float}, kKnotsToKmh, {0x38, Number::Float}, 0, {}, 0, 60, kFixedPoint256};
// This firmware stores its speed in km/h already and its heading from the south.
constexpr FixedLayout kSouthHeading{48,  52, 56, 88, 92, 96, 60, 68, 76, {0x40, Number::Float}, {0x48, Number::Float},
                                    {0x50, Number::Float}, 1, {0x54, Number::Float}, 180, {}, 0, 0, 0};
constexpr FixedLayout kDateFirst{80,  84, 88, 68, 72, 76, 64, 65, 66, {0x60, Number::Float}, {0x5c, Number::Float},
                                 {0x64, Number::Float}, kKnotsToKmh, {0x68, Number::Float}, 0,
                                 {0x6c, Number::Float}, 1, 112, kMilliG};
constexpr FixedLayout kDoubles{48,  52, 56, 112, 116, 120, 60, 72, 88, {0x40, Number::Double}, {0x50, Number::Double},
                               {0x60, Number::Double}, kKnotsToKmh, {0x68, Number::Double}, 0, {}, 0, 124, kMilliG};
// Speed in km/h as stored.
constexpr FixedLayout kFloatsWithAccelerations{48,  52, 56, 88, 92, 96, 60, 68, 76, {0x40, Number::Float},
                                               {0x48, Number::Float}, {0x50, Number::Float}, 1,
                                               {0x54, Number::Float}, 0, {}, 0, 100, kMilliG};
constexpr FixedLayout kEarlyDoubles{16,  20, 24, 80, 84, 88, 28, 40, 56, {32, Number::Double}, {48, Number::Double},
                                    {64, Number::Double}, kKnotsToKmh, {72, Number::Double}, 0, {}, 0, 92, kMilliG};

void AddAccelerations(const BlockBytes& b, std::size_t at, double unitsPerG, NovatekBlockContent& out)
{
    out.accelerations.push_back({0, b.S32(at) / unitsPerG, b.S32(at + 4) / unitsPerG, b.S32(at + 8) / unitsPerG});
}

// Reads a fixed layout. `localTime`: the date is the camera's local clock.
void ReadFixedLayout(const BlockBytes& b, const FixedLayout& l, bool localTime, NovatekBlockContent& out)
{
    const DateTime t{FullYear(b.U32(l.year)), DateField(b.U32(l.month)), DateField(b.U32(l.day)),
                     DateField(b.U32(l.hour)), DateField(b.U32(l.minute)), static_cast<double>(DateField(b.U32(l.second)))};
    if (!t.Valid())
        return;  // a record without a believable date is left out
    std::optional<std::int64_t> utc;
    if (localTime) {
        const LocalDateTime local{t.year, t.month, t.day, t.hour, t.minute, static_cast<int>(t.second)};
        if (const auto seconds = LocalTimeToEpoch(local))
            utc = *seconds * 1000;
    } else {
        utc = UtcMs(t);
    }
    if (!utc)
        return;
    out.outcome = NovatekBlockOutcome::Decoded;
    GpsFix fix;
    fix.utcMs = *utc;
    fix.fix = b.At(l.status) == 'A' && b.IsNorthSouth(l.northSouth) && b.IsEastWest(l.eastWest);
    if (fix.fix) {
        double latitude = std::fabs(ReadNumber(b, l.latitude));
        double longitude = std::fabs(ReadNumber(b, l.longitude));
        if (l.latitude.type != Number::Int1e7) {
            latitude = NmeaToDegrees(latitude);
            longitude = NmeaToDegrees(longitude);
        }
        fix.latitude = b.At(l.northSouth) == 'S' ? -latitude : latitude;
        fix.longitude = b.At(l.eastWest) == 'W' ? -longitude : longitude;
        fix.speedKmh = ReadNumber(b, l.speed) * l.speedToKmh;
        fix.headingDegrees = std::fmod(ReadNumber(b, l.heading) + l.headingTurn, 360.0);
        fix.altitude = ReadNumber(b, l.altitude) * l.altitudeScale;
    }
    out.fixes.push_back(fix);
    if (l.accelerations != 0)
        AddAccelerations(b, l.accelerations, l.accelerationScale, out);
}

// Some firmware repeats latitude, longitude (degrees and minutes) and
// altitude as doubles after the classic floats; they are the finer values
// when they agree with the floats.
void TakeClassicDoubles(const BlockBytes& b, NovatekBlockContent& out)
{
    if (out.fixes.empty() || !out.fixes.back().fix || !b.Has(0xa8, 0))
        return;
    GpsFix& fix = out.fixes.back();
    const double latitude = NmeaToDegrees(std::fabs(b.F64(0x70)));
    const double longitude = NmeaToDegrees(std::fabs(b.F64(0x80)));
    // 0.001 in degrees and minutes: the float's rounding, not another position.
    constexpr double kAgreement = 0.001 / 60;
    if (std::fabs(latitude - std::fabs(fix.latitude)) < kAgreement &&
        std::fabs(longitude - std::fabs(fix.longitude)) < kAgreement) {
        fix.latitude = std::copysign(latitude, fix.latitude);
        fix.longitude = std::copysign(longitude, fix.longitude);
        fix.altitude = b.F64(0xa0);
    }
}

// The A119v3 fills its accelerometer words with zeros, or with the 16-bit
// counts 1 to 6, when it has no reading.
bool HasA119v3Accelerations(const BlockBytes& b)
{
    static constexpr std::array<std::uint8_t, 12> kFiller{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
    return !b.IsZero(60, 12) && !(b.Has(60, 12) && std::equal(kFiller.begin(), kFiller.end(), b.Text().begin() + 60));
}

std::vector<std::string_view> SplitFields(std::string_view sentence)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = sentence.find(',', start);
        fields.push_back(sentence.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

std::optional<double> ParseNumber(std::string_view text)
{
    if (text.empty() || text.size() > 32)
        return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

int TwoDigits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The sentence from `$..RMC,` to the end of its line.
std::string_view FindSentence(std::string_view text, std::string_view kind)
{
    for (std::size_t at = text.find(kind); at != std::string_view::npos; at = text.find(kind, at + 1)) {
        if (at < 3 || text[at - 3] != '$')
            continue;
        const std::size_t end = text.find_first_of("*\r\n", at);
        return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    }
    return {};
}

// NMEA text: a recommended-minimum sentence gives the position, time and
// date (UTC), a fix sentence the altitude. The accelerometer words follow
// the camera's date text.
void ReadNmeaText(const BlockBytes& b, NovatekBlockContent& out)
{
    out.outcome = NovatekBlockOutcome::Decoded;
    const std::vector<std::string_view> rmc = SplitFields(FindSentence(b.Text(), "RMC,"));
    if (rmc.size() < 10 || rmc[1].size() < 6 || !AllDigits(rmc[1].substr(0, 6)) || rmc[9].size() != 6 ||
        !AllDigits(rmc[9]))
        return;
    const auto second = ParseNumber(rmc[1].substr(4));
    const int yy = TwoDigits(rmc[9], 4);
    const DateTime t{yy >= 70 ? 1900 + yy : 2000 + yy, TwoDigits(rmc[9], 2), TwoDigits(rmc[9], 0),
                     TwoDigits(rmc[1], 0), TwoDigits(rmc[1], 2), second.value_or(-1)};
    const auto utc = UtcMs(t);
    if (!utc)
        return;
    GpsFix fix;
    fix.utcMs = *utc;
    const auto latitude = ParseNumber(rmc[3]);
    const auto longitude = ParseNumber(rmc[5]);
    fix.fix = rmc[2] == "A" && latitude && longitude && (rmc[4] == "N" || rmc[4] == "S") &&
              (rmc[6] == "E" || rmc[6] == "W");
    if (fix.fix) {
        fix.latitude = NmeaToDegrees(*latitude) * (rmc[4] == "S" ? -1 : 1);
        fix.longitude = NmeaToDegrees(*longitude) * (rmc[6] == "W" ? -1 : 1);
        fix.speedKmh = ParseNumber(rmc[7]).value_or(0) * kKnotsToKmh;
        fix.headingDegrees = ParseNumber(rmc[8]).value_or(0);
        const std::vector<std::string_view> gga = SplitFields(FindSentence(b.Text(), "GGA,"));
        if (gga.size() > 9)
            fix.altitude = ParseNumber(gga[9]).value_or(0);
    }
    out.fixes.push_back(fix);
    if (fix.fix)
        AddAccelerations(b, 68, kFixedPoint256, out);
}

// Records "A", hemispheres, a zero, then latitude, longitude, speed (knots)
// and heading as floats and three accelerometer words of a scale nobody
// has documented, so they are not shown. The records carry no time.
void ReadTimelessRecords(const BlockBytes& b, NovatekBlockContent& out)
{
    out.outcome = NovatekBlockOutcome::Decoded;
    constexpr std::size_t kRecordSize = 32;
    for (std::size_t at = 0; b.Has(at, kRecordSize);) {
        if (b.At(at) == 'A' && b.IsNorthSouth(at + 1) && b.IsEastWest(at + 2) && b.At(at + 3) == 0) {
            GpsFix fix;
            fix.fix = true;
            const double latitude = NmeaToDegrees(std::fabs(b.F32(at + 4)));
            const double longitude = NmeaToDegrees(std::fabs(b.F32(at + 8)));
            fix.latitude = b.At(at + 1) == 'S' ? -latitude : latitude;
            fix.longitude = b.At(at + 2) == 'W' ? -longitude : longitude;
            fix.speedKmh = b.F32(at + 12) * kKnotsToKmh;
            fix.headingDegrees = b.F32(at + 16);
            out.fixes.push_back(fix);
            at += kRecordSize;
        } else {
            ++at;
        }
    }
}

// Big-endian 32-byte records from offset 0x32: speed (m/s x 100), heading
// (degrees x 100, signed), year, month, day, hour, minute, seconds x 10,
// one unknown byte, latitude and longitude (degrees x 1e7, signed). The
// first record whose date is not believable ends the list.
void ReadBigEndianRecords(const BlockBytes& b, NovatekBlockContent& out)
{
    constexpr std::size_t kFirst = 0x32;
    constexpr std::size_t kRecordSize = 32;
    constexpr std::size_t kUsed = 21;
    for (std::size_t at = kFirst; b.Has(at, kUsed); at += kRecordSize) {
        const DateTime t{b.U16BE(at + 4), b.At(at + 6), b.At(at + 7), b.At(at + 8), b.At(at + 9),
                         b.U16BE(at + 10) / 10.0};
        const auto utc = UtcMs(t);
        if (!utc)
            break;
        out.outcome = NovatekBlockOutcome::Decoded;
        GpsFix fix;
        fix.utcMs = *utc;
        fix.fix = true;
        fix.speedKmh = b.U16BE(at) / 100.0 * kMetresPerSecondToKmh;
        const double heading = static_cast<std::int16_t>(b.U16BE(at + 2)) / 100.0;
        fix.headingDegrees = heading < 0 ? heading + 360 : heading;
        fix.latitude = static_cast<std::int32_t>(b.U32BE(at + 13)) / 1e7;
        fix.longitude = static_cast<std::int32_t>(b.U32BE(at + 17)) / 1e7;
        out.fixes.push_back(fix);
    }
}

NovatekBlockContent Encrypted()
{
    NovatekBlockContent out;
    out.outcome = NovatekBlockOutcome::Encrypted;
    return out;
}

// Layouts of blocks listed in "moov/gps ", told apart in this order.
NovatekBlockContent DecodeListed(const BlockBytes& b)
{
    NovatekBlockContent out;
    if (b.BoxSize() < 92 || !b.Has(0, 92))
        return out;
    // An ASCII record XOR-ed with a key.
    if (b.IsText(18, "\xaa\xaa\xf2\xe1\xf0\xee\x54\x54"))
        return Encrypted();
    // The camera's date as text, then NMEA sentences.
    if (b.IsDigits(52, 14)) {
        ReadNmeaText(b, out);
        return out;
    }
    if (b.IsZero(37, 3) && b.At(40) == 'A' && b.IsNorthSouth(41) && b.IsEastWest(42)) {
        // A year stored whole marks the camera's local clock; years since 2000 mark UTC.
        ReadFixedLayout(b, kA119v3, b.U32(28) >= 2000, out);
        if (!HasA119v3Accelerations(b))
            out.accelerations.clear();
        return out;
    }
    // Latitude and longitude enciphered, the rest plain: no position can be trusted.
    if (b.IsZero(21, 3) && b.At(24) == 'A' && b.IsNorthSouth(25) && b.IsEastWest(26))
        return Encrypted();
    if (b.At(60) == 'A' && b.IsZero(61, 3) && b.IsNorthSouth(68) && b.IsZero(69, 3) && b.IsEastWest(76) &&
        b.IsZero(77, 3)) {
        ReadFixedLayout(b, kSouthHeading, false, out);
        return out;
    }
    // An NMEA sentence with every character shifted.
    if (b.IsText(60, "4W`b]S") && b.Has(0, 140))
        return Encrypted();
    // Positions as doubles enciphered in a way nobody has worked out.
    if (b.At(64) >= 1 && b.At(64) <= 12 && b.IsZero(65, 3) && b.At(68) >= 1 && b.At(68) <= 0x1f && b.IsZero(69, 3) &&
        b.At(72) == 'A' && b.IsNorthSouth(73) && b.IsEastWest(74) && b.IsZero(75, 5))
        return Encrypted();
    if (b.IsText(12, std::string_view("\xac\0\0\0", 4)) && b.Has(0, 132))
        return Encrypted();
    if (b.At(64) == 'A' && b.IsNorthSouth(65) && b.IsEastWest(66) && b.At(67) == 0) {
        ReadFixedLayout(b, kDateFirst, false, out);
        return out;
    }
    if (b.At(72) == 'A' || b.At(72) == 'V') {
        ReadFixedLayout(b, kClassic, false, out);
        TakeClassicDoubles(b, out);
    }
    return out;
}

// Layouts of blocks found by searching "mdat", told apart in this order.
NovatekBlockContent DecodeFound(const BlockBytes& b)
{
    NovatekBlockContent out;
    if (b.BoxSize() < 82 || !b.Has(0, 82))
        return out;
    // A ring buffer of records, each XOR-ed with keys of its own.
    if (b.IsText(0x45, "ATC"))
        return Encrypted();
    if (b.At(60) == 'A' && b.At(61) == 0 && b.IsNorthSouth(72) && b.At(73) == 0 && b.IsEastWest(88) && b.At(89) == 0) {
        ReadFixedLayout(b, kDoubles, false, out);
        return out;
    }
    if ((b.At(72) == 'A' || b.At(72) == 'V') && b.IsNorthSouth(73) && b.IsEastWest(74)) {
        ReadFixedLayout(b, b.IsText(16, "IQS") ? kIntegerDegrees : kClassic, false, out);
        return out;
    }
    if (b.At(60) == 'A' && b.At(61) == 0 && b.IsNorthSouth(68) && b.At(69) == 0 && b.IsEastWest(76) &&
        b.At(77) == 0 && b.BoxSize() >= 112) {
        ReadFixedLayout(b, kFloatsWithAccelerations, false, out);
        return out;
    }
    if (b.At(16) == 'A' && b.IsNorthSouth(17) && b.IsEastWest(18) && b.At(19) == 0) {
        ReadTimelessRecords(b, out);
        return out;
    }
    if (b.At(28) == 'A' && b.IsNorthSouth(40) && b.IsEastWest(56)) {
        ReadFixedLayout(b, kEarlyDoubles, false, out);
        return out;
    }
    ReadBigEndianRecords(b, out);
    return out;
}

// A damaged float can read as NaN or infinity, which no later check of a
// position's range would catch (every comparison with NaN is false).
void KeepOnlyFiniteValues(GpsFix& fix)
{
    for (const double v : {fix.latitude, fix.longitude, fix.altitude, fix.speedKmh, fix.headingDegrees}) {
        if (!std::isfinite(v)) {
            const std::int64_t utcMs = fix.utcMs;
            fix = GpsFix{};
            fix.utcMs = utcMs;
            return;
        }
    }
}

} // namespace

bool HasNovatekMagic(std::span<const std::uint8_t> block)
{
    return block.size() >= kNovatekMagicEnd && std::memcmp(block.data() + 4, "freeGPS ", 8) == 0;
}

NovatekBlockContent DecodeNovatekBlock(std::span<const std::uint8_t> block, std::uint64_t boxSize,
                                       NovatekBlockSource source)
{
    if (!HasNovatekMagic(block))
        return {};
    const BlockBytes bytes(block, boxSize);
    NovatekBlockContent content = source == NovatekBlockSource::Listed ? DecodeListed(bytes) : DecodeFound(bytes);
    for (GpsFix& fix : content.fixes)
        KeepOnlyFiniteValues(fix);
    return content;
}
