/*
 * Recognises the recording names of several camera families and uses them to find the other
 * camera's recording. ReadCameraName accepts only an MP4 or MOV extension in any case. It then
 * tries each family's reader on the stem in turn and keeps the first match. A reader checks the
 * exact layout and reports the start time, the event flag and where the camera letter sits.
 * OtherCameraPaths swaps that letter for its partner and builds candidate paths.
 */
#include "library/CameraNames.h"

#include <array>
#include <span>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Case is ignored for ASCII letters only, and lengths must match exactly.
bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    }
    return true;
}

bool AllDigits(std::string_view s, std::size_t at, std::size_t count)
{
    // A range past the end counts as not all digits, so callers can test fixed offsets before
    // checking the length.
    if (at + count > s.size())
        return false;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(s[i]))
            return false;
    }
    return true;
}

// Callers check the digits first, and at most four are read, so the int cannot overflow.
int Number(std::string_view s, std::size_t at, std::size_t count)
{
    int n = 0;
    for (std::size_t i = at; i < at + count; ++i)
        n = n * 10 + (s[i] - '0');
    return n;
}

bool IsVideoExtension(std::string_view extension) { return SameLetters(extension, "MP4") || SameLetters(extension, "MOV"); }

// A date the camera wrote, when it is one; a name with an impossible date is
// still the family's recording, only without a time.
std::optional<LocalDateTime> DateAt(std::string_view s, std::size_t year, std::size_t month, std::size_t day,
                                    std::size_t time)
{
    const LocalDateTime t{Number(s, year, 4), Number(s, month, 2),    Number(s, day, 2),
                          Number(s, time, 2), Number(s, time + 2, 2), Number(s, time + 4, 2)};
    return t.InRange() ? std::optional(t) : std::nullopt;
}

// YYYYMMDD_HHMMSS_<mode><camera>[L]
std::optional<CameraName> ReadBlackVue(std::string_view stem)
{
    static constexpr std::string_view kEventModes = "EIOATBRXGDM";
    static constexpr std::string_view kCameras = "FRI";
    // For example, 20240501_101500_NF has 18 characters, with mode N at 16 (not an event) and
    // camera F at 17; a 19th character must be L.
    if ((stem.size() != 18 && !(stem.size() == 19 && stem[18] == 'L')) || !AllDigits(stem, 0, 8) || stem[8] != '_' ||
        !AllDigits(stem, 9, 6) || stem[15] != '_' || !IsUpper(stem[16]) || kCameras.find(stem[17]) == std::string_view::npos)
        return std::nullopt;
    return CameraName{NamingFamily::BlackVue, DateAt(stem, 0, 4, 6, 9), kEventModes.find(stem[16]) != std::string_view::npos,
                      17};
}

// <NO|EV|PA>YYYYMMDD-HHMMSS-<number><F|R>
std::optional<CameraName> ReadSeventyMai(std::string_view stem)
{
    const std::string_view kind = stem.substr(0, 2);
    // The number fills offsets 18 up to the last character, so at least one digit is needed:
    // NO20240501-101500-000123F has digits 18 to 23 and its camera at 24.
    if (stem.size() < 20 || (kind != "NO" && kind != "EV" && kind != "PA") || !AllDigits(stem, 2, 8) || stem[10] != '-' ||
        !AllDigits(stem, 11, 6) || stem[17] != '-' || !AllDigits(stem, 18, stem.size() - 19) ||
        (stem.back() != 'F' && stem.back() != 'R'))
        return std::nullopt;
    return CameraName{NamingFamily::SeventyMai, DateAt(stem, 2, 6, 8, 11), kind == "EV", stem.size() - 1};
}

// YYYY_MMDD_HHMMSS[_[number][F|R|A|B]]
std::optional<CameraName> ReadNovatek(std::string_view stem)
{
    static constexpr std::string_view kCameras = "FRAB";
    if (stem.size() < 16 || !AllDigits(stem, 0, 4) || stem[4] != '_' || !AllDigits(stem, 5, 4) || stem[9] != '_' ||
        !AllDigits(stem, 10, 6))
        return std::nullopt;
    CameraName name{NamingFamily::Novatek, DateAt(stem, 0, 5, 7, 10), false, std::string_view::npos};
    // A bare date and time names no camera, so OtherCameraPaths finds no partner for it.
    if (stem.size() == 16)
        return name;
    // The suffix after the underscore at 16 must be digits, optionally followed by one camera
    // letter. For 2024_0501_101500_001F the scan stops at 20, one short of the size, so the letter
    // is at 20; for 2024_0501_101500_F it is at 17.
    std::size_t digitsEnd = 17;
    while (digitsEnd < stem.size() && IsDigit(stem[digitsEnd]))
        ++digitsEnd;
    const bool lettered = digitsEnd + 1 == stem.size() && kCameras.find(stem.back()) != std::string_view::npos;
    // Digits alone are kept without a camera offset.
    if (stem[16] != '_' || stem.size() == 17 || (digitsEnd != stem.size() && !lettered))
        return std::nullopt;
    if (lettered)
        name.cameraAt = digitsEnd;
    return name;
}

// GH/GX/GP + six digits, GOPR + four digits
std::optional<CameraName> ReadGoPro(std::string_view stem)
{
    const bool known = (stem.size() == 8 && AllDigits(stem, 2, 6) &&
                        (stem.starts_with("GH") || stem.starts_with("GX") || stem.starts_with("GP"))) ||
                       (stem.size() == 8 && stem.starts_with("GOPR") && AllDigits(stem, 4, 4));
    if (!known)
        return std::nullopt;
    return CameraName{NamingFamily::GoPro, std::nullopt, false, std::string_view::npos};
}

// The letter of the other camera: front F and A, rear R and B.
char OtherCamera(char letter, bool fromFront)
{
    // Returns 0 for a letter that is not that side's letter of a pair, such as the interior I, or
    // a rear letter read from the front.
    static constexpr std::array<std::pair<char, char>, 2> kPairs{{{'F', 'R'}, {'A', 'B'}}};
    for (const auto& [front, rear] : kPairs) {
        if (fromFront && letter == front)
            return rear;
        if (!fromFront && letter == rear)
            return front;
    }
    return 0;
}

// `word` written the way `model` is: all capitals, all small or capitalised.
std::string InCaseOf(std::string_view model, std::string_view word)
{
    // A model without letters counts as both all capitals and all small, and so gives capitals.
    // FRONT gives REAR, front gives rear, and Front or fRONT gives Rear.
    bool allUpper = true;
    bool allLower = true;
    for (const char c : model) {
        allUpper = allUpper && !(c >= 'a' && c <= 'z');
        allLower = allLower && !IsUpper(c);
    }
    std::string out(word);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = allUpper || (!allLower && i == 0) ? Upper(out[i]) : Lower(out[i]);
    return out;
}

// The folders a family records each camera into.
std::vector<std::string> OtherCameraFolders(std::string_view folderName, bool fromFront)
{
    static constexpr std::array<std::string_view, 2> kFront{"Front", "F"};
    static constexpr std::array<std::string_view, 3> kRear{"Rear", "Back", "R"};
    const std::span<const std::string_view> mine = fromFront ? std::span<const std::string_view>(kFront) : kRear;
    const std::span<const std::string_view> other = fromFront ? std::span<const std::string_view>(kRear) : kFront;
    std::vector<std::string> folders;
    // From Front this yields Rear and Back, and from f only r; an empty or unknown folder name
    // yields nothing.
    for (const std::string_view word : mine) {
        if (!SameLetters(folderName, word))
            continue;
        // A one-letter folder pairs with a one-letter folder, a word with words.
        for (const std::string_view candidate : other) {
            if ((candidate.size() == 1) == (word.size() == 1))
                folders.push_back(InCaseOf(folderName, candidate));
        }
    }
    return folders;
}

} // namespace

std::optional<CameraName> ReadCameraName(std::string_view name)
{
    // The last dot splits the name, so a.b.mp4 has stem a.b; a name without a dot is no recording.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || !IsVideoExtension(name.substr(dot + 1)))
        return std::nullopt;
    const std::string_view stem = name.substr(0, dot);
    for (const auto read : {ReadBlackVue, ReadSeventyMai, ReadNovatek, ReadGoPro}) {
        if (auto found = read(stem))
            return found;
    }
    return std::nullopt;
}

bool IsEventFolderName(std::string_view folderName)
{
    // Case is ignored, so EVENT and lock also count.
    for (const std::string_view word : {"Event", "EV", "Lock", "EMR", "RO"}) {
        if (SameLetters(folderName, word))
            return true;
    }
    return false;
}

std::vector<std::string> OtherCameraPaths(std::string_view folder, std::string_view name, bool fromFront)
{
    const std::optional<CameraName> camera = ReadCameraName(name);
    if (!camera || camera->cameraAt == std::string_view::npos)
        return {};
    // cameraAt is an offset in the stem, which starts the name, so it indexes the name too.
    const char letter = OtherCamera(name[camera->cameraAt], fromFront);
    if (letter == 0)
        return {};
    std::string otherName(name);
    otherName[camera->cameraAt] = letter;
    std::vector<std::string> paths{std::string(folder) + otherName};
    // "<parent>/Front/" becomes "<parent>/Rear/", "<parent>/Back/", ...
    // Paths made by joining may hold doubled separators.
    std::size_t end = folder.size();
    // For example, clips/Front/ with 20240501_101500_NF.mp4 from the front: end stops at 11, the
    // last slash is at 5, the parent is clips/, and Rear and Back follow it.
    while (end > 0 && folder[end - 1] == '/')
        --end;
    const std::size_t start = folder.substr(0, end).rfind('/') + 1;  // 0 when there is no '/'
    const std::string_view parent = folder.substr(0, start);
    for (const std::string& sibling : OtherCameraFolders(folder.substr(start, end - start), fromFront))
        paths.push_back(std::string(parent) + sibling + '/' + otherName);
    return paths;
}
