/*
 * Fixes how CIniSettings turns the settings file into typed choices: the language, the map, the
 * source folder and the window rectangle. The language is read once at construction and changed
 * with SetLanguage, while the map choice, source folder and window rectangle are read from the
 * file at each call and checked before use. Every write call that fails is told once to the
 * callback set with OnWriteFailure. A path under a missing folder is used to make writes fail.
 */
#include "settings/CIniSettings.h"
#include "settings/UserFolders.h"

#include "settings/CLanguageTable.h"
#include "support/TextFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SettingsIni, StoredLanguageIsReadAtCreation)
{
    struct Case {
        const char* content; // nullptr: no file
        int expectedRow;
    };
    // ESP and SLV map to rows 3 and 14 of the table; section and key match without case.
    const Case cases[] = {
        {nullptr, CLanguageTable::kEnglishRow},
        {"[UI]\nMAP=1\n", CLanguageTable::kEnglishRow},
        {"[UI]\nLANGID=ESP\n", 3},
        {"[ui]\nlangid=SLV\n", 14},
        // The code itself is matched exactly; anything else means Japanese.
        {"[UI]\nLANGID=eng\n", CLanguageTable::kJapaneseRow},
        {"[UI]\nLANGID=XYZ\n", CLanguageTable::kJapaneseRow},
        {"[UI]\nLANGID=\n", CLanguageTable::kJapaneseRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        fixtures::TempFolder temp;
        const std::filesystem::path path = temp / "Zel.ini";
        if (c.content)
            WriteText(path, c.content);
        const CIniSettings settings(path);
        EXPECT_EQ(settings.LanguageIndex(), c.expectedRow);
        EXPECT_EQ(settings.LanguageId(), CLanguageTable::Row(c.expectedRow).LanguageId());
    }
}

TEST(SettingsIni, SetLanguageStoresTheCodeForTheNextStart)
{
    fixtures::TempFolder temp;
    CIniSettings settings(temp / "Zel.ini");

    ASSERT_TRUE(settings.SetLanguage(7));
    // Row 7 is stored as "GER" and gives 1031 as its id.
    EXPECT_EQ(settings.LanguageId(), 1031);
    EXPECT_EQ(CIniSettings(settings.Path()).LanguageIndex(), 7);

    // Rows -1 and 16 are refused without changing the current language.
    for (const int outside : {-1, 16}) {
        EXPECT_FALSE(settings.SetLanguage(outside));
        EXPECT_EQ(settings.LanguageIndex(), 7);
    }
    // The refused calls add nothing; only the one key written by row 7 is in the file.
    EXPECT_EQ(ReadText(settings.Path()), "[UI]\nLANGID=GER\n");
}

TEST(SettingsIni, FailedLanguageWriteStillSwitchesForThisRun)
{
    fixtures::TempFolder temp;
    CIniSettings settings(temp / "gone/Zel.ini");
    EXPECT_FALSE(settings.SetLanguage(9));
    // The write fails but the language index still changes for this run.
    EXPECT_EQ(settings.LanguageIndex(), 9);
}

// Each call that should have reached the file and did not is told once; a
// window rectangle is one choice, however many keys it takes.
TEST(SettingsIni, EveryWriteThatFailsIsReported)
{
    fixtures::TempFolder temp;
    CIniSettings settings(temp / "gone/Zel.ini");
    int reports = 0;
    settings.OnWriteFailure([&] { ++reports; });

    EXPECT_FALSE(settings.SetLanguage(9));
    EXPECT_FALSE(settings.WriteInt(CIniSettings::kSectionUi, CIniSettings::kKeyMapEnable, 0));
    EXPECT_FALSE(settings.WriteString(CIniSettings::kSectionUi, CIniSettings::kKeyFolder, "/media/card"));
    EXPECT_FALSE(settings.WriteMapChoice(1));
    // The window rectangle is four keys but only one report.
    EXPECT_FALSE(settings.WriteWindowRect({0, 0, 800, 560}));
    EXPECT_EQ(reports, 5);

    // A language outside the table is refused before any write.
    EXPECT_FALSE(settings.SetLanguage(16));
    // An empty callback stops the reports, so the next failure counts nothing.
    settings.OnWriteFailure({});
    EXPECT_FALSE(settings.WriteMapChoice(0));
    EXPECT_EQ(reports, 5);
}

TEST(SettingsIni, WritesThatWorkReportNothing)
{
    fixtures::TempFolder temp;
    CIniSettings settings(temp / "Zel.ini");
    int reports = 0;
    settings.OnWriteFailure([&] { ++reports; });

    EXPECT_TRUE(settings.SetLanguage(9));
    EXPECT_TRUE(settings.WriteMapChoice(1));
    EXPECT_TRUE(settings.WriteWindowRect({0, 0, 800, 560}));
    EXPECT_EQ(reports, 0);
}

TEST(SettingsIni, MapChoiceIsClampedOnEveryRead)
{
    struct Case {
        const char* content;
        int expected;
    };
    const Case cases[] = {
        {"", 0},
        {"[UI]\nMAP=1\n", 1},
        {"[UI]\nMAP=7\n", 1},
        {"[UI]\nMAP=-2\n", 0},
        {"[UI]\nMAP=china\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        fixtures::TempFolder temp;
        CIniSettings settings(WriteText(temp / "Zel.ini", c.content));
        EXPECT_EQ(settings.ReadMapChoice(), c.expected);
        // MapChoice gives the same clamped value as ReadMapChoice.
        EXPECT_EQ(settings.MapChoice(), c.expected);
    }

    // Another writer's change is seen at the next read, not a remembered value.
    fixtures::TempFolder temp;
    CIniSettings settings(WriteText(temp / "Zel.ini", "[UI]\nMAP=0\n"));
    ASSERT_EQ(settings.ReadMapChoice(), 0);
    // A second CIniFile writes 3 behind the settings object; the next read clamps it to 1.
    ASSERT_TRUE(CIniFile(settings.Path()).WriteInt("UI", "MAP", 3));
    EXPECT_EQ(settings.ReadMapChoice(), 1);
}

TEST(SettingsIni, SourceFolderReadsEmptyWhenNoLongerAFolder)
{
    fixtures::TempFolder temp;
    const std::string card = temp / "card";
    std::filesystem::create_directory(card);
    const auto file = WriteText(temp / "FILE0001.MOV", "x");
    CIniSettings settings(temp / "Zel.ini");

    // No key gives an empty folder.
    EXPECT_EQ(settings.ReadSourceFolder(), "");
    ASSERT_TRUE(settings.WriteString("UI", "Folder", card));
    EXPECT_EQ(settings.ReadSourceFolder(), card);

    std::filesystem::remove(card);
    // A stored path that is removed or names a file reads as empty.
    EXPECT_EQ(settings.ReadSourceFolder(), "");
    ASSERT_TRUE(settings.WriteString("UI", "Folder", file.string()));
    EXPECT_EQ(settings.ReadSourceFolder(), "");
}

TEST(SettingsIni, WindowRectFitsTheScreen)
{
    struct Case {
        const char* what;
        const char* winpos; // lines of the WINPOS section
        int screenWidth;
        int screenHeight;
        WindowRect expected;
    };
    // For 1280x800, 800x560 is the minimum size; a short rectangle is raised to it from its own
    // left and top, e.g. LEFT 100 gives RIGHT 900.
    const Case cases[] = {
        {"nothing stored", "", 1280, 800, {0, 0, 800, 560}},
        {"stored rectangle kept", "LEFT=10\nTOP=20\nRIGHT=1010\nBOTTOM=720\n", 1280, 800, {10, 20, 1010, 720}},
        {"too narrow raised to the minimum", "LEFT=100\nRIGHT=300\n", 1280, 800, {100, 0, 900, 560}},
        {"negative start moved onto the screen", "LEFT=-50\nTOP=-9\nRIGHT=850\nBOTTOM=600\n", 1280, 800, {0, 0, 900, 609}},
        {"past the right and bottom edges ends at them", "LEFT=2000\nTOP=900\nRIGHT=2800\nBOTTOM=1460\n", 1280, 800,
            {480, 240, 1280, 800}},
        {"larger than the screen clipped to it", "RIGHT=3000\nBOTTOM=2000\n", 1280, 800, {0, 0, 1280, 800}},
        {"screen below the minimum wins", "", 640, 480, {0, 0, 640, 480}},
        {"extreme values do not overflow", "LEFT=-2147483648\nTOP=2147483647\nRIGHT=2147483647\nBOTTOM=-2147483648\n",
            1280, 800, {0, 240, 1280, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TempFolder temp;
        const CIniSettings settings(WriteText(temp / "Zel.ini", std::string("[WINPOS]\n") + c.winpos));
        EXPECT_EQ(settings.ReadWindowRect(c.screenWidth, c.screenHeight), c.expected);
    }
}

TEST(SettingsIni, WrittenWindowRectIsReadBackAtTheNextStart)
{
    fixtures::TempFolder temp;
    CIniSettings settings(WriteText(temp / "Zel.ini", "[UI]\nLANGID=FRA\n"));
    // The WINPOS section is appended after UI with its keys in LEFT, TOP, RIGHT, BOTTOM order.
    ASSERT_TRUE(settings.WriteWindowRect({30, 40, 1030, 740}));
    EXPECT_EQ(ReadText(settings.Path()),
        "[UI]\nLANGID=FRA\n[WINPOS]\nLEFT=30\nTOP=40\nRIGHT=1030\nBOTTOM=740\n");
    // A new object on a 1920x1080 screen reads the rectangle back unchanged.
    EXPECT_EQ(CIniSettings(settings.Path()).ReadWindowRect(1920, 1080), (WindowRect{30, 40, 1030, 740}));
}

TEST(SettingsIni, InstanceLivesInTheConfigHomeNeverInTheCurrentDirectory)
{
    CIniSettings& settings = CIniSettings::Instance();
    // Instance gives the same object on every call.
    EXPECT_EQ(&settings, &CIniSettings::Instance());
    // The program's folder comes from the /proc/self/exe link; the path must equal what
    // SettingsFilePath gives for it, or an empty path when it gives none.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(settings.Path(), SettingsFilePath(program).value_or(""));
    EXPECT_NE(settings.Path().parent_path(), std::filesystem::current_path());
}

} // namespace
