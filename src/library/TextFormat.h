#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Names on disk are bytes; a writer of text for another program puts this
// character where they are not UTF-8, so one odd name never makes the whole
// document unreadable.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// The length in bytes of the well-formed UTF-8 character that starts at byte
// `at` of `text`, its code point in `code`; 0 where the bytes there are
// malformed: cut short, overlong, a surrogate or beyond U+10FFFF.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at, char32_t& code);

// Appends `value` with exactly `decimals` decimals and a full stop, whatever
// locale the process runs in: the map scripts and the exported files are read
// by programs that expect the C notation, and a GUI sets the user's locale.
void AppendFixed(std::string& out, double value, int decimals);

// A measure in whole units, as the exported tracks give altitudes; 0 where
// a damaged record left no number.
std::string WholeNumberText(double value);

// `text` made safe as XML character data: markup characters escaped, and the
// control characters XML forbids and every byte that is not part of a valid
// UTF-8 character replaced by U+FFFD, since file and folder names may hold
// any bytes.
std::string XmlText(std::string_view text);
