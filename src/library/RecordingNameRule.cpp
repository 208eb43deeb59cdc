/*
 * Decides which listed names a scan treats as recordings and which lock marks each recording
 * carries. The name rule accepts either the present camera's pattern, checked byte by byte here,
 * or any name ReadCameraName can read. For a bare name the lock marks depend on its fourth
 * character; for a readable camera name they depend on the name's event flag and on the two
 * innermost folders of its path.
 */
#include "library/RecordingNameRule.h"

#include "library/CameraNames.h"
#include "library/Utf8Characters.h"
#include "media/RecordingFile.h"

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNameCharacter(char c)
{
    return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

// The name needs four name characters, then four ASCII digits, and anything may follow:
// "ABCD1234.MOV" passes. A name ending ".AVI" must be exactly 12 bytes, so "ABCD1234.AVI" passes
// and "ABCD12345.AVI" fails.
bool IsThisCameraName(std::string_view name)
{
    if (name.size() < 8)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!IsNameCharacter(name[i]))
            return false;
    }
    for (std::size_t i = 4; i < 8; ++i) {
        if (!IsAsciiDigit(name[i]))
            return false;
    }
    return !name.ends_with(".AVI") || name.size() == 12;
}

// The folder that holds a recording and the one above it (an event folder
// may hold a folder per camera), without the separators.
bool InEventFolder(std::string_view folder)
{
    // Trailing slashes are dropped first so that rfind finds the separator before the last folder
    // name rather than producing an empty name.
    while (folder.ends_with('/'))
        folder.remove_suffix(1);
    // Only two levels are checked: "root/EVENT/CH1" tests "CH1", then "EVENT", and a match at
    // either one returns true.
    for (int level = 0; level < 2 && !folder.empty(); ++level) {
        const std::size_t slash = folder.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
        if (IsEventFolderName(name))
            return true;
        folder = slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash);
        while (folder.ends_with('/'))
            folder.remove_suffix(1);
    }
    return false;
}

} // namespace

bool PassesRecordingNameRule(std::string_view name) { return IsThisCameraName(name) || ReadCameraName(name); }

std::uint32_t RecordingLockFlags(std::string_view name, bool readOnly)
{
    std::uint32_t flags = 0;
    // CharacterAt counts UTF-8 characters, not bytes, so a multi-byte character earlier in the
    // name still leaves the fourth character at index 3.
    if (const auto fourth = CharacterAt(name, 3); fourth && name.substr(fourth->offset, fourth->length) == "G")
        flags |= LOCK_G;
    if (readOnly)
        flags |= LOCK_M;
    return flags;
}

std::uint32_t RecordingLockFlags(const RecordingFile& file, bool readOnly)
{
    // A name ReadCameraName cannot read falls back to the bare-name rule. Otherwise the G mark
    // comes from the event flag or the folders, never from the fourth character.
    const std::optional<CameraName> camera = ReadCameraName(file.name);
    if (!camera)
        return RecordingLockFlags(file.name, readOnly);
    // When subfolder is empty this leaves a trailing '/', which InEventFolder strips.
    const bool marked = camera->event || InEventFolder(file.root + '/' + file.subfolder);
    return (marked ? LOCK_G : 0u) | (readOnly ? LOCK_M : 0u);
}
