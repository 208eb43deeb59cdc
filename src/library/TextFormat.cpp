/*
 * Text helpers for exported files: a strict UTF-8 decoder, number formatting that ignores the
 * locale, and XML escaping. The escaping replaces whatever XML cannot carry with U+FFFD. XmlText
 * uses the decoder, through XmlCharacterLength, to copy each valid multi-byte character whole.
 */
#include "library/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the character at `at` when XML allows it: well-formed and
// not one of the non-characters U+FFFE and U+FFFF; 0 otherwise.
std::size_t XmlCharacterLength(std::string_view text, std::size_t at)
{
    char32_t code = 0;
    const std::size_t length = Utf8CharacterLength(text, at, code);
    // A well-formed U+FFFE or U+FFFF still yields 0 here, so XmlText replaces it just as it does
    // malformed bytes.
    return code == 0xFFFE || code == 0xFFFF ? 0 : length;
}

} // namespace

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at, char32_t& code)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are excluded because they only start overlong two-byte forms. Lead
    // bytes from 0xF5 upward would lead past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // The length is checked against the remaining bytes before any continuation byte is read. at
    // must already be below text.size(), since text[at] is read first.
    if (text.size() - at < length)
        return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and 0x07 for
    // four.
    code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(c))
            return 0;
        code = (code << 6) | (c & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // E0 80 80 decodes to 0, below the 0x800 minimum, so the overlong form is rejected. ED A0 80
    // decodes to 0xD800, a surrogate, and is rejected too.
    if (code < minimum || code > 0x10FFFF || surrogate)
        return 0;
    return length;
}

void AppendFixed(std::string& out, double value, int decimals)
{
    // Large enough for any double in fixed notation (309 digits) and its decimals.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // When to_chars fails, nothing is appended.
    if (result.ec == std::errc{})
        out.append(text, result.ptr);
}

std::string WholeNumberText(double value)
{
    // Clamping to ±1e15 before llround keeps the result within long long. NaN or infinity gives
    // "0", and 123.5 gives "124".
    return std::to_string(std::isfinite(value) ? std::llround(std::clamp(value, -1e15, 1e15)) : 0);
}

std::string XmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\t':
        case '\n':
        case '\r': out += c; break;
        default:
            // Other C0 control bytes become U+FFFD, since XML 1.0 forbids them; tab, newline and
            // CR pass through unchanged.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += kReplacementCharacter;
            } else if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
            } else if (const std::size_t length = XmlCharacterLength(text, i)) {
                out.append(text, i, length);
                // This skips the continuation bytes, and the loop's ++i then steps past the last
                // of them.
                i += length - 1;
            } else {
                out += kReplacementCharacter;
            }
        }
    }
    return out;
}
