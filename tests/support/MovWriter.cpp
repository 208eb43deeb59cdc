/*
 * Describes MOV boxes as trees of Box and flattens them to bytes. It also builds the common boxes
 * (ftyp, mdhd, sample descriptions, a video track) and the camera leaf boxes used by the fixtures.
 * The override fields on Box let tests write size fields that disagree with the content.
 */
#include "support/MovWriter.h"

#include "support/TelemetryBytes.h"

namespace fixtures {

namespace {

// Appends the children after the payload to form the body. The size field is an explicit size if
// one is set, otherwise 0 for toEnd, otherwise 1 for a large box, otherwise 8 plus the body. A
// 12-byte payload therefore gives 20. A large box then writes a 64-bit size after the type, 16
// plus the body unless overridden, even when an explicit 32-bit size was set.
void Serialize(const Box& box, Bytes& out)
{
    Bytes body = box.payload;
    for (const Box& child : box.children)
        Serialize(child, body);
    const std::uint64_t headerSize = box.largeSize ? 16 : 8;
    if (box.size)
        PutBE(out, *box.size, 4);
    else if (box.toEnd)
        PutBE(out, 0, 4);
    else
        PutBE(out, box.largeSize ? 1 : headerSize + body.size(), 4);
    PutText(out, box.type);
    if (box.largeSize)
        PutBE(out, box.largeSizeValue.value_or(headerSize + body.size()), 8);
    Append(out, body);
}

} // namespace

Box Leaf(const std::string& type, Bytes payload)
{
    Box box;
    box.type = type;
    box.payload = std::move(payload);
    return box;
}

Box Container(const std::string& type, std::vector<Box> children)
{
    Box box;
    box.type = type;
    box.children = std::move(children);
    return box;
}

Box Ftyp()
{
    Bytes p;
    PutText(p, "qt  ");
    PutBE(p, 0x200, 4);
    PutText(p, "qt  ");
    return Leaf("ftyp", p);
}

// The version goes in the top byte of the 4-byte version and flags; version 1 widens the two times
// and the duration to 8 bytes.
Box Mdhd(std::uint32_t timescale, std::uint64_t duration, int version)
{
    Bytes p;
    PutBE(p, static_cast<std::uint64_t>(version) << 24, 4);  // version and flags
    const int timeBytes = version == 1 ? 8 : 4;
    PutBE(p, 0, timeBytes);  // creation
    PutBE(p, 0, timeBytes);  // modification
    PutBE(p, timescale, 4);
    PutBE(p, duration, timeBytes);
    PutBE(p, 0, 4);  // language and quality
    return Leaf("mdhd", p);
}

Box SampleEntry(const std::string& codec, std::uint16_t width, std::uint16_t height)
{
    // Width and height land at payload offsets 24 and 26 after the zeroed reserved fields, and the
    // 50 zero bytes after them make the entry 78 bytes.
    Bytes p(24, 0);
    p[7] = 1;  // data reference index
    PutBE(p, width, 2);
    PutBE(p, height, 2);
    Bytes rest(50, 0);
    Append(p, rest);
    return Leaf(codec, p);
}

Box Stsd(std::vector<Box> entries)
{
    // The payload is serialized before the children, so the version, flags and entry count end up
    // ahead of the entries.
    Box stsd = Container("stsd", std::move(entries));
    PutBE(stsd.payload, 0, 4);
    PutBE(stsd.payload, stsd.children.size(), 4);
    return stsd;
}

Box VideoTrak(std::uint32_t timescale, std::uint64_t duration, std::uint16_t width, std::uint16_t height,
              const std::string& codec)
{
    return Container("trak", {Container("mdia", {Mdhd(timescale, duration),
                                                 Container("minf", {Container("stbl", {Stsd({SampleEntry(codec, width, height)})})})})});
}

Box Moov(std::vector<Box> children) { return Container("moov", std::move(children)); }
// The payload is `size` zero bytes.
Box Mdat(std::size_t size) { return Leaf("mdat", Bytes(size, 0)); }

Box GpsBox(const Bytes& payload) { return Leaf("gps0", payload); }
Box GSensorBox(const Bytes& payload) { return Leaf("gsen", payload); }
Box GpsRateBox(std::uint8_t perSecond) { return Leaf("gpsa", RateWord(perSecond)); }
Box GSensorRateBox(std::uint8_t perSecond) { return Leaf("gsea", RateWord(perSecond)); }

Box DateBox(const std::string& text)
{
    Bytes p;
    PutText(p, text);
    return Leaf("IDIT", p);
}

Bytes MovBytes(const std::vector<Box>& boxes)
{
    Bytes out;
    for (const Box& box : boxes)
        Serialize(box, out);
    return out;
}

// A 60-second track (36000 ticks at 600 per second) and a 64-byte zero mdat after moov.
std::vector<Box> PlainMov() { return {Ftyp(), Moov({VideoTrak(600, 36000, 1920, 1080)}), Mdat(64)}; }

} // namespace fixtures
