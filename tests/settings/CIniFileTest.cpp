/*
 * Fixes how CIniFile reads and writes a settings file, comparing exact file bytes before and after
 * each call. Reads match section and key names without case and trim values; writes change only
 * the line they must and keep comments, unknown keys, line ends and a byte order mark. Failed
 * writes, from a missing or locked folder, a loop of links, a folder in the file's place or a name
 * or value that would not read back, must return false and leave every file as it was. Each case
 * makes its own TempFolder, writes its content with WriteText and reads it back with ReadText.
 */
#include "settings/CIniFile.h"

#include "support/TextFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A file as people leave them: comments, blank lines, odd spacing and case,
// keys the program does not know, and Windows line ends.
constexpr std::string_view kHandEdited =
    "; settings\r\n"
    "[ui]\r\n"
    "  langid = GER  \r\n"
    "Extra=keep me\r\n"
    "\r\n"
    "[Other]\r\n"
    "MAP=5\r\n";

TEST(SettingsIniFile, NamesCompareWithoutCaseAndValuesAreTrimmed)
{
    fixtures::TempFolder temp;
    const CIniFile ini(WriteText(temp / "Zel.ini", kHandEdited));

    // "  langid = GER  " gives "GER": blanks around the key and value and the CR of the CRLF end
    // are dropped.
    EXPECT_EQ(ini.ReadString("UI", "LANGID"), "GER");
    EXPECT_EQ(ini.ReadString("Ui", "LangId"), "GER");
    EXPECT_EQ(ini.ReadString("OTHER", "map"), "5");
    // A key of another section is not visible in this one.
    EXPECT_EQ(ini.ReadString("UI", "MAP"), std::nullopt);
    // An absent key or section gives nullopt, not an empty string.
    EXPECT_EQ(ini.ReadString("WINPOS", "LEFT"), std::nullopt);
}

TEST(SettingsIniFile, WritesChangeOnlyWhatTheyMust)
{
    struct Case {
        const char* what;
        std::string_view before;
        const char* section;
        const char* key;
        const char* value;
        std::string_view expected;
    };
    // In the first case the padding around key and value is dropped from the rewritten line while
    // the key keeps its own case.
    const Case cases[] = {
        {"existing key updated in place, its spelling kept", kHandEdited, "UI", "LANGID", "ENG",
            "; settings\r\n[ui]\r\nlangid=ENG\r\nExtra=keep me\r\n\r\n[Other]\r\nMAP=5\r\n"},
        {"new key goes to the end of its section", kHandEdited, "UI", "MAP", "1",
            "; settings\r\n[ui]\r\n  langid = GER  \r\nExtra=keep me\r\nMAP=1\r\n\r\n[Other]\r\nMAP=5\r\n"},
        {"new section appended", kHandEdited, "WINPOS", "LEFT", "-20",
            "; settings\r\n[ui]\r\n  langid = GER  \r\nExtra=keep me\r\n\r\n[Other]\r\nMAP=5\r\n[WINPOS]\r\nLEFT=-20\r\n"},
        {"byte order mark kept and not taken for part of the first section", "\xEF\xBB\xBF[UI]\nMAP=0\n", "ui", "map", "1",
            "\xEF\xBB\xBF[UI]\nMAP=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TempFolder temp;
        // The before text uses CRLF in three cases and LF in the last; each expected text keeps
        // the file's own style.
        CIniFile ini(WriteText(temp / "Zel.ini", c.before));
        // ASSERT_TRUE inside the loop ends the whole test on a failed write, skipping the
        // remaining cases.
        ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(ReadText(ini.Path()), c.expected);
    }
}

TEST(SettingsIniFile, MissingFileReadsDefaultsAndIsCreatedOnWrite)
{
    fixtures::TempFolder temp;
    CIniFile ini(temp / "Zel.ini");

    // A missing file reads like empty settings: nullopt for strings and the given default, here
    // 800, for integers.
    EXPECT_EQ(ini.ReadString("UI", "LANGID"), std::nullopt);
    EXPECT_EQ(ini.ReadInt("WINPOS", "RIGHT", 800), 800);
    ASSERT_TRUE(ini.WriteInt("UI", "MAP", 1));
    ASSERT_TRUE(ini.WriteString("UI", "Folder", "/media/card/DCIM"));
    // The first write creates the file with LF ends; the second adds its key to the same section
    // instead of a new one.
    EXPECT_EQ(ReadText(ini.Path()), "[UI]\nMAP=1\nFolder=/media/card/DCIM\n");
}

TEST(SettingsIniFile, UnwritableLocationsAndLineBreakingValuesFail)
{
    fixtures::TempFolder temp;
    CIniFile missingFolder(temp / "gone/Zel.ini");
    // The missing parent folder is not created, so the write fails and no file appears.
    EXPECT_FALSE(missingFolder.WriteInt("UI", "MAP", 1));
    EXPECT_FALSE(std::filesystem::exists(missingFolder.Path()));

    // A value holding a line break would turn into a second, forged key.
    CIniFile ini(WriteText(temp / "Zel.ini", "[UI]\nMAP=0\n"));
    // Refused whole, and the file stays byte for byte as it was.
    EXPECT_FALSE(ini.WriteString("UI", "Folder", "/a\nMAP=1"));
    // A key holding '=' is refused, since "A=B=1" would read back under the key "A".
    EXPECT_FALSE(ini.WriteString("UI", "A=B", "1"));
    EXPECT_EQ(ReadText(ini.Path()), "[UI]\nMAP=0\n");
}

namespace fs = std::filesystem;

// A folder nobody may write for the life of the object, root included: root
// ignores the mode but not the immutable mark. Both are given back at the end.
class ReadOnlyFolder {
public:
    // Takes write permission away from everyone, then tries to set the Linux immutable flag on the
    // folder and keeps the old flags to put them back. Setting the flag needs a privilege and a
    // filesystem that supports it; when it fails m_immutable stays false and only the mode
    // applies.
    explicit ReadOnlyFolder(std::string path) : m_path(std::move(path))
    {
        fs::permissions(m_path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            m_flags = flags;
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // Clears the immutable flag only if it was set, and gives write permission back to the owner
    // only, which is enough for TempFolder's removal.
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
        ::close(m_fd);
        fs::permissions(m_path, fs::perms::owner_write, fs::perm_options::add);
    }
    // Not copyable: a copy would close the same descriptor and restore the flags twice.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a new file really cannot be made there.
    bool Refuses() const
    {
        const std::string probe = m_path + "/probe";
        // O_EXCL makes the open create a new file; any failure counts as a refusal, and a probe
        // that was made is removed again.
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    std::string m_path;
    int m_fd = -1;
    int m_flags = 0;
    bool m_immutable = false;
};

TEST(SettingsIniFile, WritesToAReadOnlyFolderFailAndChangeNothing)
{
    fixtures::TempFolder temp;
    // Both objects and the existing file's content are made before the folder is locked.
    CIniFile existing(WriteText(temp / "Zel.ini", "[UI]\nMAP=0\n"));
    CIniFile missing(temp / "New.ini");
    const ReadOnlyFolder readOnly(temp.Path());
    // A privileged user without the immutable flag can still create files, so the test is skipped
    // instead of failing.
    if (!readOnly.Refuses())
        GTEST_SKIP() << "this user can write to any folder here";

    // Both writes must fail: updating the existing file and creating the missing one.
    EXPECT_FALSE(existing.WriteInt("UI", "MAP", 1));
    EXPECT_FALSE(missing.WriteInt("UI", "MAP", 1));
    EXPECT_EQ(ReadText(existing.Path()), "[UI]\nMAP=0\n");
    EXPECT_FALSE(fs::exists(missing.Path()));
}

// Dotfiles kept in a folder of their own are linked in; the file is written
// where the links end, the links stay, and the mode the user gave it is kept
// (a new file would get the umask's 0644).
TEST(SettingsIniFile, ALinkedFileIsWrittenWhereTheLinkPointsAndKeepsItsMode)
{
    struct Case {
        const char* what;
        const char* iniName;
        // A target starting with '/' becomes an absolute path under the temp folder; other targets
        // stay relative to the link.
        std::vector<std::pair<std::string, std::string>> links; // name -> target; "/..." below the temp folder
        bool fileThere;
    };
    const Case cases[] = {
        {"a plain file", "dots/Zel.ini", {}, true},
        {"a relative link", "Zel.ini", {{"Zel.ini", "dots/Zel.ini"}}, true},
        {"an absolute link to a relative one", "Zel.ini", {{"Zel.ini", "/hop"}, {"hop", "dots/Zel.ini"}}, true},
        {"a dangling link", "Zel.ini", {{"Zel.ini", "dots/Zel.ini"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TempFolder temp;
        fs::create_directory(temp / "dots");
        const fs::path real = temp / "dots/Zel.ini";
        if (c.fileThere) {
            WriteText(real, "[UI]\nMAP=0\n");
            // 0600 differs from what a newly created file gets, so a kept mode shows the file was
            // rewritten in place of a new one.
            fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
        }
        for (const auto& [name, target] : c.links)
            fs::create_symlink(target.starts_with('/') ? temp.Path() + target : target, temp / name);
        CIniFile ini(temp / c.iniName);

        ASSERT_TRUE(ini.WriteInt("UI", "MAP", 1));

        EXPECT_EQ(ReadText(real), "[UI]\nMAP=1\n");
        // Each link must still be a link and not be replaced by a regular file.
        for (const auto& link : c.links)
            EXPECT_TRUE(fs::is_symlink(temp / link.first)) << link.first;
        if (c.fileThere) {
            EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        }
        // The dots folder must hold exactly one entry after the write, the settings file itself.
        EXPECT_EQ(std::distance(fs::directory_iterator(temp / "dots"), fs::directory_iterator()), 1);
    }
}

// Reading one once threw out of the settings, ending the player at start.
TEST(SettingsIniFile, AFolderInTheFilesPlaceReadsNothingAndRefusesWrites)
{
    fixtures::TempFolder temp;
    fs::create_directory(temp / "Zel.ini");
    CIniFile ini(temp / "Zel.ini");

    // Reads give nullopt and the default, here 7, instead of throwing.
    EXPECT_EQ(ini.ReadString("UI", "LANGID"), std::nullopt);
    EXPECT_EQ(ini.ReadInt("UI", "MAP", 7), 7);
    EXPECT_FALSE(ini.WriteInt("UI", "MAP", 1));
    EXPECT_TRUE(fs::is_directory(temp / "Zel.ini"));
}

TEST(SettingsIniFile, ALinkThatLoopsFailsAndStays)
{
    fixtures::TempFolder temp;
    // Each link points at the other, so neither resolves to a file.
    fs::create_symlink("other.ini", temp / "Zel.ini");
    fs::create_symlink("Zel.ini", temp / "other.ini");
    CIniFile ini(temp / "Zel.ini");

    // The write fails and neither link is replaced by a file.
    EXPECT_FALSE(ini.WriteInt("UI", "MAP", 1));
    EXPECT_TRUE(fs::is_symlink(temp / "Zel.ini"));
    EXPECT_TRUE(fs::is_symlink(temp / "other.ini"));
}

TEST(SettingsIniFile, StrayCarriageReturnsAtLineEndsAreBlanks)
{
    fixtures::TempFolder temp;
    // The MAP line ends with an extra CR before its CRLF; the read still gives "1".
    CIniFile ini(WriteText(temp / "Zel.ini", "[UI]\nMAP=1\r\r\nLANGID=GER\n"));
    EXPECT_EQ(ini.ReadString("UI", "MAP"), "1");
    // The rewrite ends the line in the file's style; the value stays the same.
    ASSERT_TRUE(ini.WriteString("UI", "Folder", "/media/card"));
    // After the rewrite the extra CR must not show up in the value of MAP or of the key after it.
    EXPECT_EQ(ini.ReadString("UI", "MAP"), "1");
    EXPECT_EQ(ini.ReadString("UI", "LANGID"), "GER");
}

TEST(SettingsIniFile, NamesThatWouldNotReadBackAreRefused)
{
    // Each name here would read back as something else: a section header, a comment, a trimmed
    // name or a broken line. Every write is refused and the file is not touched.
    const struct {
        const char* what;
        const char* section;
        const char* key;
    } cases[] = {
        {"key starting like a section", "UI", "[MAP"},
        {"key starting like a comment", "UI", ";MAP"},
        {"key with a blank at its end", "UI", "MAP\t"},
        {"key with a blank at its start", "UI", " MAP"},
        {"blank key", "UI", " "},
        {"section with a blank at its start", " UI", "MAP"},
        {"section with a blank at its end", "UI ", "MAP"},
        {"section holding ']'", "U]I", "MAP"},
        {"section holding a line break", "U\nI", "MAP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TempFolder temp;
        CIniFile ini(WriteText(temp / "Zel.ini", "[UI]\nMAP=0\n"));
        EXPECT_FALSE(ini.WriteString(c.section, c.key, "1"));
        EXPECT_EQ(ReadText(ini.Path()), "[UI]\nMAP=0\n");
    }
}

TEST(SettingsIniFile, IntegersReadLikeThePlatform)
{
    struct Case {
        const char* line; // nullptr: no key at all
        int expected;
    };
    // The default 42 comes only for a missing key or an empty value; a value with no number gives
    // 0.
    const Case cases[] = {
        {nullptr, 42},
        {"V=", 42},
        {"V=7", 7},
        {"V=-2", -2},
        {"V= +12px", 12},
        {"V=3.9", 3},
        {"V=abc", 0},
        {"V=-", 0},
        {"V=\"5\"", 5},
        {"V=99999999999", INT_MAX},
        {"V=-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(no key)");
        fixtures::TempFolder temp;
        // For the missing-key case the section gets an empty line, so the file is "[S]\n\n".
        const CIniFile ini(WriteText(temp / "Zel.ini", std::string("[S]\n") + (c.line ? c.line : "") + "\n"));
        EXPECT_EQ(ini.ReadInt("S", "V", 42), c.expected);
    }
}

TEST(SettingsIniFile, IntegersAreWrittenAsPlainDecimal)
{
    fixtures::TempFolder temp;
    CIniFile ini(temp / "Zel.ini");
    // Each write replaces the value before it in the same file; the text must be exactly what
    // std::to_string gives, e.g. "-2147483648" for INT_MIN.
    for (const int value : {0, -5, INT_MIN, INT_MAX}) {
        ASSERT_TRUE(ini.WriteInt("S", "V", value));
        EXPECT_EQ(ini.ReadString("S", "V"), std::to_string(value));
    }
}

} // namespace
