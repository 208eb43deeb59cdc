/*
 * Steps through UTF-8 text one character at a time without rejecting bad bytes. A lead byte
 * followed by too few continuation bytes counts as a one-byte character, so counting always moves
 * forward.
 */
#include "library/Utf8Characters.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the sequence a lead byte announces; 1 for anything else.
std::size_t SequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

std::size_t CharacterLength(std::string_view text, std::size_t offset)
{
    const std::size_t wanted = SequenceLength(static_cast<unsigned char>(text[offset]));
    std::size_t length = 1;
    while (length < wanted && offset + length < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[offset + length])))
        ++length;
    // "\xC3A" gives 1: the lead byte wants 2 bytes, but 'A' is not a continuation byte.
    return length == wanted ? length : 1;
}

} // namespace

std::optional<CharacterSpan> CharacterAt(std::string_view text, std::size_t index)
{
    std::size_t offset = 0;
    // index counts down once per character. If offset reaches the end first, the result is
    // nothing, and empty text always gives nothing.
    for (; offset < text.size(); --index) {
        const std::size_t length = CharacterLength(text, offset);
        if (index == 0)
            return CharacterSpan{offset, length};
        offset += length;
    }
    return std::nullopt;
}

CharacterSpan CharacterBefore(std::string_view text, std::size_t end)
{
    std::size_t start = end - 1;
    // At most three continuation bytes follow a lead byte.
    while (start > 0 && end - start < 4 && IsContinuation(static_cast<unsigned char>(text[start])))
        --start;
    // If the bytes from start do not form exactly one character ending at end, only the last byte
    // is taken. end must be at least 1.
    if (CharacterLength(text, start) != end - start)
        start = end - 1;
    return {start, end - start};
}
