// Writes the seed corpus of the fuzz targets: typical and odd layouts made by
// the fixture writers, one file per seed.
#include "support/AviWriter.h"
#include "support/MovWriter.h"
#include "support/TelemetryBytes.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using namespace fixtures;

namespace {

// Copies every byte the view spans, NULs included, which is why the ini seeds below are built as
// "sv" literals: their embedded NULs separate section, key and value.
Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// An input of the KML and GPX targets: the recording's name and subfolder,
// its start time and GPS rate, then the payload.
Bytes TrackSeed(std::string_view name, std::string_view subfolder, std::uint32_t startTime, std::uint8_t rate,
                const Bytes& gps)
{
    // Each of name and subfolder goes out as a one-byte length and then its bytes, so
    // "FILE0001.MOV" becomes the byte 12 followed by its 12 characters; a string over 255 bytes
    // would have its length cut to the low byte.
    Bytes out;
    for (const std::string_view s : {name, subfolder}) {
        out.push_back(static_cast<std::uint8_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    // The start time follows in four bytes, least significant first.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(startTime >> (8 * i)));
    out.push_back(rate);
    // The payload takes the rest of the input, with no length before it.
    out.insert(out.end(), gps.begin(), gps.end());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Any argument count other than one directory prints the usage and returns 2.
    if (argc != 2) {
        std::fputs("usage: make_fuzz_corpus DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // One subdirectory per kind of seed; directories that already exist are left as they are.
    for (const char* sub : {"mov", "avi", "telemetry", "ini", "track"})
        std::filesystem::create_directories(dir / sub);

    // The third fix's latitude value lies far outside the first two, so the decoders meet a value
    // they have to reject.
    const Bytes gps = GpsPayload({Dated(Fix(2503.5, 12130.0, 50, 90), 2012, 5, 6, 10, 0, 30), Fix(2503.6, 12130.1, 52, 92),
                                  Fix(20000.0, 12130.0)});
    // The triples reach 127 and -128, the ends of a signed byte.
    const Bytes gsen = GSensorPayload({{1, 2, 90}, {-90, 0, 88}, {127, -128, 0}});
    const std::vector<std::vector<Box>> movs = {
        PlainMov(),
        {Ftyp(), DateBox("2012-05-06 10:20:30"), GpsRateBox(10), GpsBox(gps), GSensorRateBox(10), GSensorBox(gsen),
         Moov({VideoTrak(600, 36000, 1920, 1080)}), Mdat(32)},
        {Ftyp().Large(), Moov({VideoTrak(90000, 5400000, 1280, 720), GpsBox(gps), Container("udta", {DateBox("x")})}),
         Mdat(16).ToEnd()},
        {Ftyp(), Moov({Container("trak", {Container("mdia", {Mdhd(600, 36000, 1),
                          Container("minf", {Container("stbl", {Stsd({SampleEntry("avc1", 640, 480)})})})})})})},
    };
    const std::vector<std::vector<Chunk>> avis = {
        PlainAvi(),
        {AviDate("2012-05-06 10:20:30"), Hdrl(33333, 1800, 1280, 720), AviGpsRate(10), AviGps(gps), AviGSensorRate(10),
         AviGSensor(gsen), Movi(16), Idx1()},
        {List("hdrl", {RiffLeaf("vprp", Bytes(8, 0)), Avih(40000, 1500),
                       List("strl", {Strh("vids"), VideoStrf(640, -480), AviGps(gps)})}),
         List("INFO", {RiffLeaf("ISFT", Bytes(4, 'a'))}), RiffLeaf("JUNK", Bytes(12, 0)), Movi(16)},
    };
    // One counter runs through the mov, avi and ini seeds, so they are numbered seed0 to seed3,
    // seed4 to seed6 and seed7 to seed9.
    int n = 0;
    for (const auto& boxes : movs)
        WriteFile((dir / "mov" / ("seed" + std::to_string(n++))).string(), MovBytes(boxes));
    for (const auto& chunks : avis)
        WriteFile((dir / "avi" / ("seed" + std::to_string(n++))).string(), AviBytes(chunks));
    WriteFile((dir / "telemetry" / "gps").string(), gps);
    WriteFile((dir / "telemetry" / "gsensor").string(), gsen);

    // Section, key and value of a write, each ended by NUL, then the file.
    using namespace std::string_view_literals;
    // The files carry a byte-order mark, CRLF lines, spaces around a key, an overflowing number, a
    // negative value, a quoted value, an unclosed section header and an empty value.
    const std::string_view inis[] = {
        "UI\0LANGID\0GER\0[UI]\nLANGID=ENG\nMAP=1\nFolder=/media/card/DCIM\n"sv,
        "WINPOS\0left\0-20\0\xEF\xBB\xBF; settings\r\n[winpos]\r\n  LEFT = 10  \r\nTOP=20\r\nRIGHT=99999999999\r\n"
        "BOTTOM=-5\r\n\r\n[UI]\r\nMAP='1'\r\n"sv,
        "UI\0Folder\0/media/card/DCIM\0[UI\nMAP_ENABLE=\n[UI]\nLANGID=jpn\n"sv,
    };
    for (const auto& ini : inis)
        WriteFile((dir / "ini" / ("seed" + std::to_string(n++))).string(), Text(ini));

    // Adds a fix at negative extremes with high speed and heading values to the GPS seed's fixes.
    const Bytes track = GpsPayload({Dated(Fix(2503.5, 12130.0, 50, 90), 2012, 5, 6, 10, 0, 30), Fix(2503.6, 12130.1, 52, 92),
                                    Fix(-8959.99, -17959.99, 400, 255), Fix(20000.0, 12130.0)});
    WriteFile((dir / "track" / "plain").string(), TrackSeed("FILE0001.MOV", "DCIM/100MEDIA/", 1336300000, 10, track));
    // The name mixes XML markup characters, a tab and a two-byte UTF-8 character, with an empty
    // subfolder and a start time and rate of zero.
    WriteFile((dir / "track" / "markup").string(), TrackSeed("A&B <\"x\">\t\xC3\xA4.MOV", "", 0, 0, track));
    return 0;
}
