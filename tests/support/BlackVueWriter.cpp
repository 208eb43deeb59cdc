/*
 * Builds BlackVue-style test recordings. Each NmeaFix becomes a timestamped GPGGA, GPRMC and fixed
 * GPGSA sentence, and ThreeGfRecord lists become big-endian 3gf records with an end marker. Both
 * go into a free box with a ptnm file name, placed after the ftyp, mdat and moov boxes of one
 * video track.
 */
#include "support/BlackVueWriter.h"

#include <cstdio>
#include <ctime>

namespace fixtures {

namespace {

std::string Position(const NmeaFix& fix)
{
    // For an invalid fix, three commas stand for the four empty fields: latitude, its hemisphere,
    // longitude and its hemisphere.
    return fix.valid ? NmeaAngle(fix.latitude, 2, 6, 'N', 'S') + ',' + NmeaAngle(fix.longitude, 3, 6, 'E', 'W') : ",,,";
}

std::tm Utc(std::int64_t ms)
{
    // The fraction of a second is dropped here, and TimeOfDay adds hundredths from ms % 1000 / 10.
    // For example, 1234567 ms gives 002034.56.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm t{};
    gmtime_r(&seconds, &t);
    return t;
}

std::string TimeOfDay(std::int64_t ms)
{
    const std::tm t = Utc(ms);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d.%02d", t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ms % 1000 / 10));
    return text;
}

} // namespace

std::string NmeaRmc(const NmeaFix& fix)
{
    const std::tm t = Utc(fix.loggedMs);
    char rest[64];
    // Day, month and two-digit year form the RMC date. For an invalid fix, rest is replaced by
    // empty fields ending in N.
    std::snprintf(rest, sizeof rest, ",%.3f,%.2f,%02d%02d%02d,,,%c", fix.knots, fix.course, t.tm_mday, t.tm_mon + 1,
                  t.tm_year % 100, fix.valid ? 'A' : 'N');
    return NmeaChecksummed("GPRMC," + TimeOfDay(fix.loggedMs) + (fix.valid ? ",A," : ",V,") + Position(fix) +
                           (fix.valid ? rest : ",,,,,,N"));
}

std::string NmeaGga(const NmeaFix& fix)
{
    char rest[64];
    // Fix quality is 1 or 0, and altitude has one decimal. The satellite count, HDOP and geoid
    // fields are fixed.
    std::snprintf(rest, sizeof rest, ",%d,08,0.9,%.1f,M,46.9,M,,", fix.valid ? 1 : 0, fix.altitude);
    return NmeaChecksummed("GPGGA," + TimeOfDay(fix.loggedMs) + ',' + Position(fix) + (fix.valid ? rest : ",0,00,,,M,,M,,"));
}

std::string BlackVueGpsText(const std::vector<NmeaFix>& fixes)
{
    std::string text;
    for (const NmeaFix& fix : fixes) {
        // All three sentences of one fix carry its logged time in brackets.
        const std::string logged = '[' + std::to_string(fix.loggedMs) + ']';
        text += logged + NmeaGga(fix) + '\n';
        text += logged + NmeaRmc(fix) + '\n';
        text += logged + NmeaChecksummed("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1") + '\n';
    }
    return text;
}

Bytes BlackVue3gf(const std::vector<ThreeGfRecord>& records)
{
    Bytes out;
    for (const ThreeGfRecord& r : records) {
        PutBE(out, r.ms, 4);
        // Signed axis values are cast to uint16_t, so negative values are written in two's
        // complement.
        PutBE(out, static_cast<std::uint16_t>(r.x), 2);
        PutBE(out, static_cast<std::uint16_t>(r.y), 2);
        PutBE(out, static_cast<std::uint16_t>(r.z), 2);
    }
    // The list ends with 0xFFFFFFFF as the time plus six zero bytes, filling one 10-byte record.
    PutBE(out, 0xFFFFFFFF, 4);
    PutBE(out, 0, 6);
    return out;
}

Box BlackVueFree(const std::string& gpsText, const Bytes& accelerations)
{
    Bytes name;
    // The ptnm payload is a 4-byte length of 23, followed by the 22-character name and its
    // terminating zero.
    PutBE(name, 23, 4);
    PutText(name, "20180723_123500_NF.mp4");
    name.push_back(0);
    std::vector<Box> children = {Leaf("ptnm", name)};
    // Empty GPS text or empty accelerations leave their box out entirely.
    if (!gpsText.empty())
        children.push_back(Leaf("gps ", Bytes(gpsText.begin(), gpsText.end())));
    if (!accelerations.empty())
        children.push_back(Leaf("3gf ", accelerations));
    return Container("free", children);
}

Bytes BlackVueMov(const std::string& gpsText, const Bytes& accelerations, std::uint32_t durationMs)
{
    return MovBytes({Ftyp(), Mdat(64), Moov({VideoTrak(1000, durationMs, 1920, 1080)}), BlackVueFree(gpsText, accelerations)});
}

} // namespace fixtures
