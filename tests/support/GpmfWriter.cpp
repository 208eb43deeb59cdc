/*
 * Builds GPMF telemetry as trees of Klv items and places it in a MOV whose "gpmd" track points
 * into mdat. Items are made by the leaf and nest helpers, grouped into STRM streams and wrapped in
 * a DEVC device by GpmfPayload. Serialize then flattens the trees to bytes. GoProTables derives
 * sample tables from the payload sizes, assuming ftyp comes first and mdat right after it.
 * GoProMovBytes writes that layout, so tests can alter the tables between the two calls and the
 * mdat bytes stay where the unaltered tables say.
 */
#include "support/GpmfWriter.h"

#include <cmath>

namespace fixtures {

namespace {

// Serializes the children into the body first so that a nest knows its length. The output is the
// 4-character key, a type byte, a size byte, a 2-byte big-endian repeat, then the body padded with
// zeros. A nest always reports 4-byte units: a 24-byte body gives size 4 and repeat 6. The
// optional override fields replace whatever was computed.
void Serialize(const Klv& k, Bytes& out)
{
    Bytes body = k.data;
    for (const Klv& child : k.children)
        Serialize(child, body);
    std::uint8_t sampleSize = k.sampleSize;
    std::uint16_t repeat = k.repeat;
    if (k.type == 0) {
        // A nest counts its bytes in 4-byte units.
        sampleSize = 4;
        repeat = static_cast<std::uint16_t>(body.size() / 4);
    }
    PutText(out, k.key);
    out.push_back(static_cast<std::uint8_t>(k.type));
    out.push_back(k.sampleSizeField.value_or(sampleSize));
    PutBE(out, k.repeatField.value_or(repeat), 2);
    Append(out, body);
    // Pads the whole output, not just this item, to a multiple of four; since every item ends
    // padded, each next item starts aligned when keys are four characters.
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// Rounds to the nearest integer after scaling: 25.05 at 10,000,000 gives 250,500,000.
std::int32_t Scaled(double v, std::int32_t scale) { return static_cast<std::int32_t>(std::llround(v * scale)); }

// GoProTables uses this to place the first payload, so it must match what Ftyp() serializes to.
constexpr std::uint64_t kFtypSize = 20;  // Ftyp(): 8 header bytes and 12 payload bytes
constexpr std::uint64_t kMdatHeader = 8;

// Version 0 header with creation and modification both set to `creationTime` and a timescale of
// 1000, so the duration is in milliseconds; the remaining fields are zero up to 100 bytes.
Box Mvhd(std::uint64_t creationTime, std::uint32_t durationMs)
{
    Bytes p;
    PutBE(p, 0, 4);  // version and flags
    PutBE(p, creationTime, 4);
    PutBE(p, creationTime, 4);
    PutBE(p, 1000, 4);
    PutBE(p, durationMs, 4);
    p.resize(100, 0);
    return Leaf("mvhd", p);
}

// The component type is followed by the subtype, 12 zero bytes and a name whose first byte is its
// length: tab is 9, the length of the 9 characters after it.
Box Hdlr(const std::string& subtype)
{
    Bytes p;
    PutBE(p, 0, 4);
    PutText(p, "mhlr");
    PutText(p, subtype);
    PutBE(p, 0, 12);
    PutText(p, "\tGoPro MET");
    return Leaf("hdlr", p);
}

// Writes a full-box table: zero version and flags, the entry count, then each entry in the form
// `put` writes it.
template <class Entry, class Put>
Box Table(const std::string& type, const std::vector<Entry>& entries, Put put)
{
    Bytes p;
    PutBE(p, 0, 4);
    PutBE(p, entries.size(), 4);
    for (const Entry& e : entries)
        put(p, e);
    return Leaf(type, p);
}

} // namespace

Klv KlvLeaf(const std::string& key, char type, std::uint8_t sampleSize, std::uint16_t repeat, Bytes data)
{
    Klv k;
    k.key = key;
    k.type = type;
    k.sampleSize = sampleSize;
    k.repeat = repeat;
    k.data = std::move(data);
    return k;
}

Klv KlvNest(const std::string& key, std::vector<Klv> children)
{
    Klv k;
    k.key = key;
    k.children = std::move(children);
    return k;
}

Bytes GpmfBytes(const std::vector<Klv>& items)
{
    Bytes out;
    for (const Klv& k : items)
        Serialize(k, out);
    return out;
}

Klv KlvLongs(const std::string& key, const std::vector<std::int32_t>& values, std::uint8_t perSample)
{
    Bytes data;
    for (const std::int32_t v : values)
        PutBE(data, static_cast<std::uint32_t>(v), 4);
    // The sample size is 4 bytes per value times `perSample`, and the repeat is the count of whole
    // samples: 10 values with perSample 5 give size 20 and repeat 2.
    return KlvLeaf(key, 'l', static_cast<std::uint8_t>(4 * perSample), static_cast<std::uint16_t>(values.size() / perSample),
                   data);
}

Klv KlvShorts(const std::string& key, const std::vector<std::int16_t>& values, std::uint8_t perSample)
{
    Bytes data;
    for (const std::int16_t v : values)
        PutBE(data, static_cast<std::uint16_t>(v), 2);
    return KlvLeaf(key, 's', static_cast<std::uint8_t>(2 * perSample), static_cast<std::uint16_t>(values.size() / perSample),
                   data);
}

Klv KlvText(const std::string& key, const std::string& text, char type)
{
    Bytes data;
    PutText(data, text);
    // Text is one sample as long as the text.
    return KlvLeaf(key, type, static_cast<std::uint8_t>(text.size()), 1, data);
}

Klv Gps5Item(const std::vector<GoProFix>& fixes, const std::vector<std::int32_t>& scales)
{
    std::vector<std::int32_t> values;
    for (const GoProFix& f : fixes) {
        // Speed is stored twice, for the 2D and 3D slots. Before each push, values.size() % 5 is
        // the field within the fix, and the further % scales.size() reuses a shorter scale list
        // cyclically, so a one-scale list applies to all five fields.
        for (const double v : {f.latitude, f.longitude, f.altitude, f.speedMs, f.speedMs})
            values.push_back(Scaled(v, scales[values.size() % 5 % scales.size()]));
    }
    return KlvLongs("GPS5", values, 5);
}

// Writes the items in the order STNM, GPSF, optional GPSU, GPSP 150, SCAL and GPS5.
Klv Gps5Stream(const std::vector<GoProFix>& fixes, const std::string& utc, int fixMode)
{
    std::vector<Klv> items = {KlvText("STNM", "GPS (Lat., Long., Alt., 2D speed, 3D speed)"),
                              KlvLongs("GPSF", {fixMode})};
    if (!utc.empty())
        items.push_back(KlvText("GPSU", utc, 'U'));
    items.push_back(KlvShorts("GPSP", {150}));
    items.push_back(KlvLongs("SCAL", kGps5Scales));
    items.push_back(Gps5Item(fixes));
    return KlvNest("STRM", items);
}

// Each fix is seven 32-bit values (five scaled fields, whole days and milliseconds within the day)
// then two 16-bit values, 7*4 + 2*2 = 32 bytes, which matches the sample size and the "lllllllSS"
// TYPE. For example, ms = 86,400,500 gives day 1 and 500 ms.
Klv Gps9Stream(const std::vector<GoProFix>& fixes, std::int64_t firstMs, std::int64_t stepMs, int fixMode)
{
    Bytes data;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const GoProFix& f = fixes[i];
        const std::int64_t ms = firstMs + stepMs * static_cast<std::int64_t>(i);
        for (const std::int32_t v : {Scaled(f.latitude, kGps9Scales[0]), Scaled(f.longitude, kGps9Scales[1]),
                                     Scaled(f.altitude, kGps9Scales[2]), Scaled(f.speedMs, kGps9Scales[3]),
                                     Scaled(f.speedMs, kGps9Scales[4]), static_cast<std::int32_t>(ms / 86'400'000),
                                     static_cast<std::int32_t>(ms % 86'400'000)})
            PutBE(data, static_cast<std::uint32_t>(v), 4);
        PutBE(data, 150, 2);  // dilution of precision x 100
        PutBE(data, static_cast<std::uint64_t>(fixMode), 2);
    }
    return KlvNest("STRM", {KlvText("STNM", "GPS (Lat., Long., Alt., 2D, 3D, days, secs, DOP, fix)"),
                            KlvText("TYPE", "lllllllSS"), KlvLongs("SCAL", kGps9Scales),
                            KlvLeaf("GPS9", '?', 32, static_cast<std::uint16_t>(fixes.size()), data)});
}

// Flattens each triple in order, so ACCL gets a sample size of 6 and a repeat equal to the number
// of triples.
Klv AcclStream(const std::vector<std::array<std::int16_t, 3>>& samples, std::int16_t scale, const std::string& orientation)
{
    std::vector<std::int16_t> values;
    for (const auto& s : samples)
        values.insert(values.end(), s.begin(), s.end());
    std::vector<Klv> items = {KlvText("STNM", "Accelerometer"), KlvText("SIUN", "m/s\xB2")};
    if (!orientation.empty())
        items.push_back(KlvText("ORIN", orientation));
    items.push_back(KlvShorts("SCAL", {scale}));
    items.push_back(KlvShorts("ACCL", values, 3));
    return KlvNest("STRM", items);
}

// The device nest holds DVID 1 and DVNM ahead of the given streams.
Bytes GpmfPayload(std::vector<Klv> streams)
{
    std::vector<Klv> device = {KlvLongs("DVID", {1}), KlvText("DVNM", "Camera")};
    device.insert(device.end(), streams.begin(), streams.end());
    return GpmfBytes({KlvNest("DEVC", device)});
}

// Writes the tables exactly as given, without checking them against each other or against mdat, so
// tests can make them disagree. The track duration is the sum of count times delta over the time
// runs. Each stsc entry gets sample description 1, and `co64` chooses both the table name and
// 8-byte offsets.
Box GpmdTrak(const GpmdTables& t)
{
    Bytes entry(8, 0);
    entry[7] = 1;  // data reference index
    const auto putPair = [](Bytes& p, const std::array<std::uint32_t, 2>& e) {
        PutBE(p, e[0], 4);
        PutBE(p, e[1], 4);
    };
    Bytes stsz;
    PutBE(stsz, 0, 4);
    // A zero default size in stsz means a per-sample size list follows, counted by the next field.
    PutBE(stsz, 0, 4);  // sizes differ: one per sample
    PutBE(stsz, t.sizes.size(), 4);
    for (const std::uint32_t s : t.sizes)
        PutBE(stsz, s, 4);
    const int offsetBytes = t.co64 ? 8 : 4;
    std::uint64_t duration = 0;
    for (const auto& run : t.timeRuns)
        duration += std::uint64_t{run[0]} * run[1];
    return Container("trak", {Container("mdia", {Mdhd(t.timescale, duration), Hdlr("meta"),
                      Container("minf", {Container("stbl", {
                          Stsd({Leaf("gpmd", entry)}),
                          Table("stts", t.timeRuns, putPair),
                          Table("stsc", t.chunkRuns, [](Bytes& p, const std::array<std::uint32_t, 2>& e) {
                              PutBE(p, e[0], 4);
                              PutBE(p, e[1], 4);
                              PutBE(p, 1, 4);  // sample description
                          }),
                          Leaf("stsz", stsz),
                          Table(t.co64 ? "co64" : "stco", t.chunkOffsets,
                                [offsetBytes](Bytes& p, std::uint64_t o) { PutBE(p, o, offsetBytes); })})})})});
}

// Lays the payloads end to end starting just past the ftyp and the 8-byte mdat header, at 28.
// Sizes 100 and 120 give offsets 28 and 128. Each payload is its own chunk, so one chunk run {1,
// 1} covers all of them, and one time run gives each payload `payloadMs` ticks at timescale 1000.
GpmdTables GoProTables(const GoProRecording& r)
{
    GpmdTables t;
    t.co64 = r.co64;
    std::uint64_t offset = kFtypSize + kMdatHeader;
    for (const Bytes& p : r.payloads) {
        t.sizes.push_back(static_cast<std::uint32_t>(p.size()));
        t.chunkOffsets.push_back(offset);
        offset += p.size();
    }
    t.chunkRuns = {{1, 1}};
    t.timeRuns = {{static_cast<std::uint32_t>(r.payloads.size()), r.payloadMs}};
    return t;
}

Bytes GoProMovBytes(const GoProRecording& r) { return GoProMovBytes(r, GoProTables(r)); }

Bytes GoProMovBytes(const GoProRecording& r, const GpmdTables& tables)
{
    Bytes mdat;
    for (const Bytes& p : r.payloads)
        Append(mdat, p);
    // The movie lasts at least one second: three payloads of 1000 ms give 3000, and none gives
    // 1000. mdat precedes moov, so the offsets from GoProTables stay valid whatever size moov has.
    const std::uint32_t durationMs = std::max<std::uint32_t>(1000, static_cast<std::uint32_t>(r.payloads.size()) * r.payloadMs);
    return MovBytes({Ftyp(), Leaf("mdat", mdat),
                     Moov({Mvhd(r.creationTime, durationMs), VideoTrak(1000, durationMs, 1920, 1080), GpmdTrak(tables)})});
}

} // namespace fixtures
