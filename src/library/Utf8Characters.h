#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Names on a card are UTF-8. Rules that speak of "the fourth character" or
// "the character before the dot" mean characters, not bytes: a byte rule
// would split a character and make a name no file system accepts.

struct CharacterSpan {
    std::size_t offset = 0;  // bytes
    std::size_t length = 0;  // bytes
};

// The `index`th character (from 0), or nothing when the text is shorter. A
// byte that starts no valid sequence counts as a character of its own.
std::optional<CharacterSpan> CharacterAt(std::string_view text, std::size_t index);

// The character that ends at byte `end` (exclusive); `end` must be above 0.
CharacterSpan CharacterBefore(std::string_view text, std::size_t end);
