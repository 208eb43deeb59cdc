#include "settings/UserDirsLine.h"

#include <cstdlib>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsNameCharacter(char c)
{
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

// Expands the parameter after a '$' that `text` starts with, consuming it.
// False for forms this reader does not follow ("$(", "${X:-y}", "$1").
bool ExpandParameter(std::string_view& text, std::string& out)
{
    text.remove_prefix(1);
    std::string_view name;
    if (text.starts_with('{')) {
        const std::size_t close = text.find('}');
        if (close == std::string_view::npos)
            return false;
        name = text.substr(1, close - 1);
        text.remove_prefix(close + 1);
        if (name.empty())
            return false;
        for (const char c : name)
            if (!IsNameCharacter(c))
                return false;
    } else {
        std::size_t length = 0;
        while (length < text.size() && IsNameCharacter(text[length]))
            ++length;
        if (length == 0) {
            // A '$' before anything else is itself, unless it starts a
            // substitution or a special parameter.
            if (!text.empty() && text.find_first_of("({`@*#?-$!0123456789") == 0)
                return false;
            out += '$';
            return true;
        }
        name = text.substr(0, length);
        text.remove_prefix(length);
    }
    if (name.front() >= '0' && name.front() <= '9')
        return false;
    if (const char* value = std::getenv(std::string(name).c_str()))
        out += value;
    return true;
}

// Appends the double-quoted part `text` starts with, consuming it; false
// when it does not end on this line or holds a command substitution.
bool AppendDoubleQuoted(std::string_view& text, std::string& word)
{
    // Inside double quotes a backslash escapes only these.
    constexpr std::string_view kEscaped = "$`\"\\";
    text.remove_prefix(1);
    while (!text.empty() && text.front() != '"') {
        if (text.front() == '\\' && text.size() > 1 && kEscaped.find(text[1]) != std::string_view::npos) {
            word += text[1];
            text.remove_prefix(2);
        } else if (text.front() == '$') {
            if (!ExpandParameter(text, word))
                return false;
        } else if (text.front() == '`') {
            return false;
        } else {
            word += text.front();
            text.remove_prefix(1);
        }
    }
    if (text.empty())
        return false;
    text.remove_prefix(1);
    return true;
}

// The word `text` starts with, quotes removed and parameters expanded; what
// follows it is left in `text`.
std::optional<std::string> ShellWord(std::string_view& text)
{
    std::string word;
    while (!text.empty() && !IsBlank(text.front()) && text.front() != ';') {
        const char c = text.front();
        if (c == '\\') {
            if (text.size() < 2)
                return std::nullopt;  // continued on the next line
            word += text[1];
            text.remove_prefix(2);
        } else if (c == '\'') {
            const std::size_t close = text.find('\'', 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            word += text.substr(1, close - 1);
            text.remove_prefix(close + 1);
        } else if (c == '"') {
            if (!AppendDoubleQuoted(text, word))
                return std::nullopt;
        } else if (c == '$') {
            if (!ExpandParameter(text, word))
                return std::nullopt;
        } else if (std::string_view("`|&<>()").find(c) != std::string_view::npos) {
            return std::nullopt;
        } else {
            word += c;
            text.remove_prefix(1);
        }
    }
    return word;
}

} // namespace

std::optional<std::string> UserDirsAssignment(std::string_view line, std::string_view name)
{
    SkipBlanks(line);
    if (line.starts_with("export") && line.size() > 6 && IsBlank(line[6])) {
        line.remove_prefix(6);
        SkipBlanks(line);
    }
    if (!line.starts_with(name) || line.size() == name.size() || line[name.size()] != '=')
        return std::nullopt;
    line.remove_prefix(name.size() + 1);
    std::optional<std::string> value = ShellWord(line);
    SkipBlanks(line);
    // Another word after the value makes it an assignment for that command
    // alone, which leaves the variable as it was.
    if (!line.empty() && line.front() != '#' && line.front() != ';')
        return std::nullopt;
    return value;
}
