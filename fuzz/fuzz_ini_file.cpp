#include "FuzzFile.h"

#include "settings/CIniSettings.h"
#include "settings/CLanguageTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Key {
    std::string_view section;
    std::string_view key;
};

// Every entry the program keeps in Zel.ini.
constexpr Key kProgramKeys[] = {
    {CIniSettings::kSectionUi, CIniSettings::kKeyLanguage},
    {CIniSettings::kSectionUi, CIniSettings::kKeyMap},
    {CIniSettings::kSectionUi, CIniSettings::kKeyMapEnable},
    {CIniSettings::kSectionUi, CIniSettings::kKeyGSensorEnable},
    {CIniSettings::kSectionUi, CIniSettings::kKeyFolder},
    {CIniSettings::kSectionWinPos, CIniSettings::kKeyLeft},
    {CIniSettings::kSectionWinPos, CIniSettings::kKeyTop},
    {CIniSettings::kSectionWinPos, CIniSettings::kKeyRight},
    {CIniSettings::kSectionWinPos, CIniSettings::kKeyBottom},
};

void Require(bool promise, const char* what)
{
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::optional<std::string>> ProgramValues(const CIniFile& ini)
{
    std::vector<std::optional<std::string>> values;
    for (const Key& k : kProgramKeys)
        values.push_back(ini.ReadString(k.section, k.key));
    return values;
}

// Splits off the text up to the next NUL byte.
std::string_view TakeField(std::string_view& rest)
{
    const auto end = rest.find('\0');
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return field;
}

// The window always lands on the screen, as large as the minimum allows.
void CheckWindowRect(const CIniSettings& settings, int screenWidth, int screenHeight)
{
    const WindowRect r = settings.ReadWindowRect(screenWidth, screenHeight);
    Require(r.left >= 0 && r.top >= 0 && r.right <= screenWidth && r.bottom <= screenHeight,
            "the window rectangle lies on the screen");
    Require(r.right - r.left >= std::min(800, screenWidth) && r.bottom - r.top >= std::min(560, screenHeight),
            "the window keeps its minimum size where the screen allows");
}

// A value that reads back exactly as written: no blanks at its ends and no
// enclosing quotes, which reading strips.
bool ReadsBackAsWritten(std::string_view value)
{
    const bool blankEnds = !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' '
                                              || value.back() == '\t');
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return !blankEnds && !quoted;
}

} // namespace

// Input: section NUL key NUL value NUL, then the Zel.ini as found on disk.
// The settings are read the way the program starts up, then the entry is
// written: a write either is refused and leaves the file as it was, or reads
// back and leaves every other entry of the program alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view section = TakeField(rest);
    const std::string_view key = TakeField(rest);
    const std::string_view value = TakeField(rest);
    const std::string& path = WriteFuzzInput(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size(), "Zel.ini");

    CIniSettings settings(path);
    Require(settings.LanguageIndex() >= 0 && settings.LanguageIndex() < CLanguageTable::Count(),
            "the language is a row of the table");
    const int map = settings.ReadMapChoice();
    Require(map == 0 || map == 1, "the map choice is one of the two pages");
    CheckWindowRect(settings, 1920, 1080);
    CheckWindowRect(settings, 640, 480);
    (void)settings.ReadSourceFolder();

    CIniFile ini(path);
    const std::string bytesBefore = FileBytes(path);
    const auto valuesBefore = ProgramValues(ini);
    if (!ini.WriteString(section, key, value)) {
        Require(FileBytes(path) == bytesBefore, "a refused write leaves the file as it was");
        return 0;
    }
    if (ReadsBackAsWritten(value))
        Require(ini.ReadString(section, key) == value, "a written value reads back");
    const auto valuesAfter = ProgramValues(ini);
    for (std::size_t i = 0; i < std::size(kProgramKeys); ++i) {
        if (!(EqualsNoCase(kProgramKeys[i].section, section) && EqualsNoCase(kProgramKeys[i].key, key)))
            Require(valuesAfter[i] == valuesBefore[i], "a write leaves the other entries alone");
    }
    for (const int number : {INT_MIN, -1, 0, INT_MAX}) {
        Require(ini.WriteInt(section, key, number), "a number is written where a text was");
        Require(ini.ReadInt(section, key, 7) == number, "a written number reads back");
    }
    return 0;
}
