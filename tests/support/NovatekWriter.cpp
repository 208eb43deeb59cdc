/*
 * Builds "freeGPS" blocks in the many layouts the fixtures cover and packs them into MOV files,
 * optionally with a "gps " index in moov that lists each block's offset and size. Block is a
 * fixed-size zero-filled buffer with writers for fields at given offsets. WriteLayout chooses the
 * offsets for one point per block, and WriteTimeless and WriteBigEndianRecords pack several
 * points. NovatekMov measures moov before placing the blocks, so it can compute absolute offsets
 * for the index whether moov comes before or after mdat.
 */
#include "support/NovatekWriter.h"

#include "support/MovWriter.h"
#include "support/NmeaWriter.h"

#include "media/NmeaDegrees.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace fixtures {

namespace {

// Speeds given in km/h are divided by this to get knots: 100 km/h is about 54.0 knots.
constexpr double kKnots = 1.852;  // km/h per knot
// 0x8000 is 32768 bytes, the step that AlignUp rounds block offsets to.
constexpr std::uint32_t kAlignment = 0x8000;

// Each write goes through at(), so a field placed past the block size throws out_of_range instead
// of growing the buffer.
class Block {
public:
    // The first four bytes hold `size` in the opposite byte order from U32 (the same order BE
    // uses), followed by the "freeGPS " tag at 4 and `declaredLength` at 12. Sizes below 0xb0 are
    // rejected.
    explicit Block(std::uint32_t size, std::uint32_t declaredLength = 0x4c) : bytes_(size, 0)
    {
        if (size < 0xb0)
            throw std::invalid_argument("a freeGPS block needs room for its layout");
        for (int i = 0; i < 4; ++i)
            bytes_[static_cast<std::size_t>(i)] = ByteOf(size, 3 - i);
        Text(4, "freeGPS ");
        U32(12, declaredLength);
    }
    // Moves the buffer out, so the Block is empty afterwards.
    Bytes Take() { return std::move(bytes_); }

    void Byte(std::size_t at, std::uint8_t v) { bytes_.at(at) = v; }
    void Text(std::size_t at, const std::string& s)
    {
        for (std::size_t i = 0; i < s.size(); ++i)
            Byte(at + i, static_cast<std::uint8_t>(s[i]));
    }
    // Writes the low four bytes of `v` in the reverse order of BE.
    void U32(std::size_t at, std::uint64_t v)
    {
        for (int i = 0; i < 4; ++i)
            Byte(at + static_cast<std::size_t>(i), ByteOf(v, i));
    }
    // Rounds to the nearest integer and stores it as two's complement: -1.6 becomes -2, or
    // 0xFFFFFFFE.
    void S32(std::size_t at, double v) { U32(at, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v)))); }
    // Narrows to float and stores its bit pattern in U32's byte order.
    void F32(std::size_t at, double v) { U32(at, std::bit_cast<std::uint32_t>(static_cast<float>(v))); }
    void F64(std::size_t at, double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            Byte(at + static_cast<std::size_t>(i), ByteOf(bits, i));
    }
    void BE(std::size_t at, std::uint64_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            Byte(at + static_cast<std::size_t>(i), ByteOf(v, bytes - 1 - i));
    }
    // Hour, minute, second, year since 2000, month, day as 32-bit words from `at`.
    void TimeThenDate(std::size_t at, const NovatekPoint& p)
    {
        Clock(at, p);
        Date(at + 12, p, 2000);
    }
    void Clock(std::size_t at, const NovatekPoint& p)
    {
        U32(at, static_cast<std::uint32_t>(p.hour));
        U32(at + 4, static_cast<std::uint32_t>(p.minute));
        U32(at + 8, static_cast<std::uint32_t>(p.second));
    }
    void Date(std::size_t at, const NovatekPoint& p, int yearBase)
    {
        // `yearBase` is subtracted: 2012 with base 2000 is stored as 12, and with base 0 as 2012.
        U32(at, static_cast<std::uint32_t>(p.year - yearBase));
        U32(at + 4, static_cast<std::uint32_t>(p.month));
        U32(at + 8, static_cast<std::uint32_t>(p.day));
    }
    void Hemispheres(std::size_t northSouth, std::size_t eastWest, const NovatekPoint& p)
    {
        Byte(northSouth, p.latitude < 0 ? 'S' : 'N');
        Byte(eastWest, p.longitude < 0 ? 'W' : 'E');
    }
    void Accelerations(std::size_t at, const NovatekPoint& p, double unitsPerG)
    {
        // Each axis is scaled then rounded: 0.5 g at 256 units per g is stored as 128.
        S32(at, p.ax * unitsPerG);
        S32(at + 4, p.ay * unitsPerG);
        S32(at + 8, p.az * unitsPerG);
    }

private:
    Bytes bytes_;
};

// Degrees as the receivers write them, without the sign: the hemisphere goes
// apart.
double DegreesMinutes(double degrees)
{
    return DegreesToNmea(std::fabs(degrees));
}

// Builds an RMC and a GGA sentence, each checksummed and ended with CRLF. RMC carries the fix
// status, the speed in knots and a ddmmyy date, and GGA carries the altitude. The widths of 9 and
// 10 with four decimals give ddmm.mmmm and dddmm.mmmm with leading zeros.
std::string NmeaText(const NovatekPoint& p)
{
    char rmc[160];
    std::snprintf(rmc, sizeof rmc, "GPRMC,%02d%02d%02d.000,%c,%09.4f,%c,%010.4f,%c,%.3f,%.2f,%02d%02d%02d,,,A", p.hour,
                  p.minute, p.second, p.fix ? 'A' : 'V', DegreesMinutes(p.latitude), p.latitude < 0 ? 'S' : 'N',
                  DegreesMinutes(p.longitude), p.longitude < 0 ? 'W' : 'E', p.speedKmh / kKnots, p.heading, p.day,
                  p.month, p.year % 100);
    char gga[160];
    std::snprintf(gga, sizeof gga, "GPGGA,%02d%02d%02d.000,%09.4f,%c,%010.4f,%c,1,08,0.9,%.1f,M,0.0,M,,", p.hour,
                  p.minute, p.second, DegreesMinutes(p.latitude), p.latitude < 0 ? 'S' : 'N',
                  DegreesMinutes(p.longitude), p.longitude < 0 ? 'W' : 'E', p.altitude);
    return NmeaChecksummed(rmc) + "\r\n" + NmeaChecksummed(gga) + "\r\n";
}

// Time and date take six words from 48 to 71, then status, the two hemisphere letters and four
// floats from 76 to 91.
void WriteClassic(Block& b, const NovatekPoint& p)
{
    b.TimeThenDate(48, p);
    b.Byte(72, p.fix ? 'A' : 'V');
    b.Hemispheres(73, 74, p);
    b.F32(76, DegreesMinutes(p.latitude));
    b.F32(80, DegreesMinutes(p.longitude));
    b.F32(84, p.speedKmh / kKnots);
    b.F32(88, p.heading);
}

void WriteLayout(Block& b, NovatekLayout layout, const NovatekPoint& p)
{
    switch (layout) {
    case NovatekLayout::Classic:
    // ClassicFound writes the same bytes as Classic; the two differ only in IsListedLayout, so a
    // file built from points gets no index for ClassicFound.
    case NovatekLayout::ClassicFound: WriteClassic(b, p); break;
    case NovatekLayout::ClassicWithDoubles:
        WriteClassic(b, p);
        // The doubles repeat the position at 8-byte precision after the classic fields and add the
        // altitude.
        b.F64(0x70, DegreesMinutes(p.latitude));
        b.F64(0x80, DegreesMinutes(p.longitude));
        b.F64(0xa0, p.altitude);
        break;
    case NovatekLayout::NmeaText: {
        char date[32];
        // Each value is reduced modulo its field width so the text is always 14 digits, filling 52
        // to 65 before the accelerations at 68.
        std::snprintf(date, sizeof date, "%04d%02d%02d%02d%02d%02d", p.year % 10000, p.month % 100, p.day % 100,
                      p.hour % 100, p.minute % 100, p.second % 100);
        b.Text(52, date);
        b.Accelerations(68, p, 256);
        b.Text(0x80, NmeaText(p));
        break;
    }
    case NovatekLayout::A119v3:
        b.TimeThenDate(16, p);
        // The status is always 'A' here, whatever p.fix says.
        b.Byte(40, 'A');
        b.Hemispheres(41, 42, p);
        b.F32(0x2c, DegreesMinutes(p.latitude));
        b.F32(0x30, DegreesMinutes(p.longitude));
        b.F32(0x34, p.speedKmh / kKnots);
        b.F32(0x38, p.heading);
        b.Accelerations(60, p, 256);
        break;
    case NovatekLayout::SouthHeading:
        b.Clock(48, p);
        b.Byte(60, 'A');
        b.F32(0x40, DegreesMinutes(p.latitude));
        b.F32(0x48, DegreesMinutes(p.longitude));
        b.Hemispheres(68, 76, p);
        // The speed stays in km/h, and the heading is turned half a circle: 90 becomes 270, and
        // 270 becomes fmod(450, 360) = 90.
        b.F32(0x50, p.speedKmh);
        b.F32(0x54, std::fmod(p.heading + 180, 360));
        b.Date(88, p, 0);  // the whole year
        break;
    case NovatekLayout::DateFirst:
        // Longitude comes before latitude, the altitude is stored as a float, and accelerations
        // use 1000 units per g.
        b.Byte(64, 'A');
        b.Hemispheres(65, 66, p);
        b.Date(68, p, 2000);
        b.Clock(80, p);
        b.F32(0x5c, DegreesMinutes(p.longitude));
        b.F32(0x60, DegreesMinutes(p.latitude));
        b.F32(0x64, p.speedKmh / kKnots);
        b.F32(0x68, p.heading);
        b.F32(0x6c, p.altitude);
        b.Accelerations(112, p, 1000);
        break;
    case NovatekLayout::Doubles:
        b.Clock(48, p);
        b.Byte(60, 'A');
        // Each 8-byte value is followed by its hemisphere letter: latitude fills 64 to 71 with its
        // letter at 72, and longitude fills 80 to 87 with its letter at 88.
        b.F64(0x40, DegreesMinutes(p.latitude));
        b.F64(0x50, DegreesMinutes(p.longitude));
        b.Hemispheres(72, 88, p);
        b.F64(0x60, p.speedKmh / kKnots);
        b.F64(0x68, p.heading);
        b.Date(112, p, 2000);
        b.Accelerations(124, p, 1000);
        break;
    case NovatekLayout::IntegerDegrees:
        b.Text(16, "IQS_A7_20150417");
        b.TimeThenDate(48, p);
        b.Byte(72, 'A');
        b.Hemispheres(73, 74, p);
        // Stores plain degrees times 1e7 rather than degrees and minutes, without sign, since the
        // hemisphere letters carry it. Speed is m/s times 100 (36 km/h gives 1000), and the
        // altitude is times 1000 as a float.
        b.S32(0x4c, std::fabs(p.latitude) * 1e7);
        b.S32(0x50, std::fabs(p.longitude) * 1e7);
        b.S32(0x54, p.speedKmh / 3.6 * 100);
        b.F32(0x58, p.altitude * 1000);
        break;
    case NovatekLayout::FloatsWithAccel:
        b.Clock(48, p);
        b.Byte(60, 'A');
        b.F32(0x40, DegreesMinutes(p.latitude));
        b.F32(0x48, DegreesMinutes(p.longitude));
        b.Hemispheres(68, 76, p);
        b.F32(0x50, p.speedKmh);
        b.F32(0x54, p.heading);
        b.Date(88, p, 2000);
        b.Accelerations(100, p, 1000);
        break;
    case NovatekLayout::Timeless:
    // NovatekBlock sends these two to NovatekMultiBlock before WriteLayout is reached, so this
    // throws only on a direct call.
    case NovatekLayout::BigEndianRecords: throw std::invalid_argument("a layout of several records per block");
    case NovatekLayout::EarlyDoubles:
        // The same fields as Doubles, starting from 16.
        b.Clock(16, p);
        b.Byte(28, 'A');
        b.F64(32, DegreesMinutes(p.latitude));
        b.F64(48, DegreesMinutes(p.longitude));
        b.Hemispheres(40, 56, p);
        b.F64(64, p.speedKmh / kKnots);
        b.F64(72, p.heading);
        b.Date(80, p, 2000);
        b.Accelerations(92, p, 1000);
        break;
    // This and the following cases write fixed marker bytes and ignore `p`, except
    // CipheredDoubles, which also writes the time and date.
    case NovatekLayout::XorText: b.Text(18, "\xaa\xaa\xf2\xe1\xf0\xee\x54\x54"); break;
    case NovatekLayout::ShiftedText: b.Text(60, "4W`b]S<ADEAAB>@@<Q<E"); break;
    case NovatekLayout::CipheredDoubles:
        b.TimeThenDate(48, p);
        b.Text(72, "ANE");
        break;
    case NovatekLayout::Eachpai: b.Text(60, "4W`b]S<AGEEBB>@@@<Q<"); break;
    case NovatekLayout::CipheredPositions: b.Text(24, "ANE1"); break;
    case NovatekLayout::AtcRing: b.Text(0x45, "ATC"); break;
    }
}

// Packs 32-byte records from offset 16, each with status, hemispheres and four floats and no time
// fields: three points land at 16, 48 and 80. Points past the block's end throw.
void WriteTimeless(Block& b, const std::vector<NovatekPoint>& points)
{
    std::size_t at = 16;
    for (const NovatekPoint& p : points) {
        b.Byte(at, 'A');
        b.Hemispheres(at + 1, at + 2, p);
        b.F32(at + 4, DegreesMinutes(p.latitude));
        b.F32(at + 8, DegreesMinutes(p.longitude));
        b.F32(at + 12, p.speedKmh / kKnots);
        b.F32(at + 16, p.heading);
        at += 32;
    }
}

// Packs 32-byte big-endian records from 0x32. Speed is m/s times 100, and the seconds are times
// 10. The heading is moved into the range -180 to 180 and times 100 as a signed 16-bit value: 270
// becomes -90, stored as -9000. Latitude and longitude are signed degrees times 1e7.
void WriteBigEndianRecords(Block& b, const std::vector<NovatekPoint>& points)
{
    std::size_t at = 0x32;
    for (const NovatekPoint& p : points) {
        b.BE(at, static_cast<std::uint64_t>(std::lround(p.speedKmh / 3.6 * 100)), 2);
        const long heading = std::lround((p.heading > 180 ? p.heading - 360 : p.heading) * 100);
        b.BE(at + 2, static_cast<std::uint16_t>(static_cast<std::int16_t>(heading)), 2);
        b.BE(at + 4, static_cast<std::uint64_t>(p.year), 2);
        b.Byte(at + 6, static_cast<std::uint8_t>(p.month));
        b.Byte(at + 7, static_cast<std::uint8_t>(p.day));
        b.Byte(at + 8, static_cast<std::uint8_t>(p.hour));
        b.Byte(at + 9, static_cast<std::uint8_t>(p.minute));
        b.BE(at + 10, static_cast<std::uint64_t>(p.second * 10), 2);
        b.Byte(at + 12, 2);
        b.BE(at + 13, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.latitude * 1e7))), 4);
        b.BE(at + 17, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.longitude * 1e7))), 4);
        at += 32;
    }
}

// Rounds up to the next multiple of 32768: 28 becomes 32768, and 32768 stays as it is.
std::uint64_t AlignUp(std::uint64_t offset) { return (offset + kAlignment - 1) / kAlignment * kAlignment; }

} // namespace

// Tells NovatekMov(layout, points) whether to write the "gps " index; the layouts listed here get
// none.
bool IsListedLayout(NovatekLayout layout)
{
    switch (layout) {
    case NovatekLayout::Doubles:
    case NovatekLayout::IntegerDegrees:
    case NovatekLayout::ClassicFound:
    case NovatekLayout::FloatsWithAccel:
    case NovatekLayout::Timeless:
    case NovatekLayout::EarlyDoubles:
    case NovatekLayout::BigEndianRecords:
    case NovatekLayout::AtcRing: return false;
    default: return true;
    }
}

Bytes NovatekBlock(NovatekLayout layout, const NovatekPoint& point, std::uint32_t size)
{
    if (layout == NovatekLayout::Timeless || layout == NovatekLayout::BigEndianRecords)
        return NovatekMultiBlock(layout, {point}, size);
    // Eachpai blocks declare length 0xac, and every other layout keeps the default 0x4c.
    Block b(size, layout == NovatekLayout::Eachpai ? 0xac : 0x4c);
    WriteLayout(b, layout, point);
    return b.Take();
}

Bytes NovatekMultiBlock(NovatekLayout layout, const std::vector<NovatekPoint>& points, std::uint32_t size)
{
    // Keeps the default declared length; points are packed by the layout's record writer and never
    // through WriteLayout.
    Block b(size);
    if (layout == NovatekLayout::Timeless)
        WriteTimeless(b, points);
    else if (layout == NovatekLayout::BigEndianRecords)
        WriteBigEndianRecords(b, points);
    else
        throw std::invalid_argument("a layout of one record per block");
    return b.Take();
}

namespace {

Box NovatekMoov(const NovatekRecording& recording, const std::vector<NovatekIndexEntry>& entries)
{
    // One second per block, with at least one second when there are none.
    const std::uint64_t durationMs = std::max<std::uint64_t>(1, recording.blocks.size()) * 1000;
    std::vector<Box> moov = {VideoTrak(1000, durationMs, 1920, 1080)};
    if (recording.index) {
        Bytes index;
        PutBE(index, 0, 4);  // version and flags
        // `indexCount` can make the count disagree with the entries actually written; each entry
        // is a 32-bit offset and a 32-bit size.
        PutBE(index, recording.indexCount.value_or(static_cast<std::uint32_t>(entries.size())), 4);
        for (const NovatekIndexEntry& e : entries) {
            PutBE(index, e.offset, 4);
            PutBE(index, e.size, 4);
        }
        moov.push_back(Leaf("gps ", index));
    }
    return Moov(moov);
}

} // namespace

Bytes NovatekMov(const NovatekRecording& recording)
{
    const Box ftyp = Ftyp();
    // The index's size does not depend on the offsets it holds (with
    // `moovFirst`, `editIndex` keeps the number of entries).
    const std::uint64_t moovSize =
        MovBytes({NovatekMoov(recording, std::vector<NovatekIndexEntry>(recording.blocks.size()))}).size();
    // Absolute offset of the first mdat payload byte: the 20-byte ftyp, plus moov when it comes
    // first, plus the 8-byte mdat header. That is 28 when moov comes last.
    const std::uint64_t mdatPayloadStart = MovBytes({ftyp}).size() + (recording.moovFirst ? moovSize : 0) + 8;
    Bytes media;
    std::vector<NovatekIndexEntry> entries;
    for (const Bytes& block : recording.blocks) {
        // With `aligned`, each block starts at a file offset that is a multiple of 32768: the
        // first block moves from 28 to 32768 behind 32740 filler bytes.
        const std::uint64_t at = recording.aligned ? AlignUp(mdatPayloadStart + media.size()) : mdatPayloadStart + media.size();
        media.resize(at - mdatPayloadStart, 0x5a);  // stands for the video between the blocks
        // Offsets and sizes are stored as 32-bit values, matching the index fields.
        entries.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(block.size())});
        Append(media, block);
    }
    if (recording.editIndex)
        recording.editIndex(entries);
    const Box moov = NovatekMoov(recording, entries);
    if (recording.moovFirst)
        return MovBytes({ftyp, moov, Leaf("mdat", media)});
    return MovBytes({ftyp, Leaf("mdat", media), moov});
}

Bytes NovatekMov(NovatekLayout layout, const std::vector<NovatekPoint>& points)
{
    // One block per point at the default size, with an index only for listed layouts; every other
    // recording option keeps its default.
    NovatekRecording recording;
    recording.index = IsListedLayout(layout);
    for (const NovatekPoint& p : points)
        recording.blocks.push_back(NovatekBlock(layout, p));
    return NovatekMov(recording);
}

} // namespace fixtures
