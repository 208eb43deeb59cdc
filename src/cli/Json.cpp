/*
 * Builds JSON text by hand for the command line tool: string escaping, fixed-decimal numbers and
 * the probe's list of fields.
 */
#include "cli/Json.h"

#include "library/TextFormat.h"

#include <cmath>
#include <cstdio>

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char32_t code = 0;
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else if (const std::size_t length = Utf8CharacterLength(s, i, code)) {
                out.append(s, i, length);
                i += length - 1;
            } else {
                // Each invalid byte becomes one U+FFFD, and the next byte is tried on its own.
                out += kReplacementCharacter;
            }
        }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v, int decimals)
{
    // JSON has no NaN or infinity, so those become null.
    if (!std::isfinite(v))
        return "null";
    char buf[64];
    // %.*f rounds to the given decimals and never uses exponent notation, so 1e-7 with 6 decimals
    // prints 0.000000.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string VideoFileInfoFields(const VideoFileInfo& info)
{
    // Integer fields use to_string; the family goes through FamilyName and is written as a quoted
    // string.
    return "\"gpsOffset\":" + std::to_string(info.gpsOffset) + ",\"gpsSize\":" + std::to_string(info.gpsSize) +
           ",\"gsensorOffset\":" + std::to_string(info.gsensorOffset) +
           ",\"gsensorSize\":" + std::to_string(info.gsensorSize) + ",\"width\":" + std::to_string(info.width) +
           ",\"height\":" + std::to_string(info.height) + ",\"startTime\":" + std::to_string(info.startTime) +
           ",\"durationSeconds\":" + std::to_string(info.durationSeconds) +
           ",\"durationMs\":" + std::to_string(info.durationMs) + ",\"fileSize\":" + std::to_string(info.fileSize) +
           ",\"gpsRate\":" + std::to_string(info.gpsRate) + ",\"gsensorInfo\":" + std::to_string(info.gsensorInfo) +
           ",\"family\":" + JsonString(std::string(FamilyName(info.family)));
}
