/*
 * Checks that XmlText turns a name of any bytes into text XML accepts: markup characters become
 * entities, tab, line feed and carriage return stay, and each byte that is not part of a
 * well-formed, XML-allowed UTF-8 character becomes one replacement character.
 */
#include "library/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

TEST(XmlText, NamesOfAnyBytesBecomeValidXmlText)
{
    // The replacement's own encoding, so each expected string shows where every rejected byte
    // went.
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct {
        const char* what;
        std::string name;
        std::string expected;
    } cases[] = {
        {"markup escaped", "A&B <x>.MOV", "A&amp;B &lt;x&gt;.MOV"},
        {"tab, line feed and carriage return kept", "a\tb\nc\r", "a\tb\nc\r"},
        {"other control characters replaced", std::string("a\x01" "b\x1F", 4) + std::string(1, '\0'), "a" + r + "b" + r + r},
        {"two, three and four byte characters kept", "\xC3\xA4\xE6\x97\xA5\xF0\x9F\x9A\x97", "\xC3\xA4\xE6\x97\xA5\xF0\x9F\x9A\x97"},
        {"a Latin-1 byte", "caf\xE9.MOV", "caf" + r + ".MOV"},
        {"a lone continuation byte", "a\x84" "b", "a" + r + "b"},
        {"a sequence cut short by the end", "a\xE6\x97", "a" + r + r},
        {"a sequence cut short by an ASCII byte", "\xE6" "A", r + "A"},
        {"an overlong encoding", "\xC0\xAF\xE0\x80\xAF", r + r + r + r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"the non-characters U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", r + r + r + r + r + r},
        {"the last characters XML allows", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
    };
    // The cases share one assertion, so SCOPED_TRACE names the failing case in the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XmlText(c.name), c.expected);
    }
}
