/*
 * Runs the library's batch operations (refresh, delete, unlock, save-as) against a temporary card
 * and checks three things: what lands on disk, the library's file and group lists, and what the
 * fake views recorded. SetUp writes four dated recordings and attaches the fakes. Each test then
 * calls Load, marks groups through the fake group list's checked set, runs one operation and
 * compares the results. Failures are checked as UI messages whose text is a localized string with
 * its "%s" replaced by the file's path.
 */
#include "FileChecks.h"
#include "RecordingFakes.h"
#include "support/RecordingFixture.h"
#include "support/ParseFile.h"
#include "support/TempFolder.h"

#include "fs/CreateFolderTree.h"
#include "library/CRecordingLibrary.h"
#include "settings/LoadLocalizedString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <linux/fs.h>
#include <set>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace checks;
using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Lists every file and folder below the given folder, e.g. "DCIM" and "DCIM/A", as paths relative
// to it. The list is sorted so the comparisons do not depend on the order the directory walk
// returns.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Three groups: G0 = FILE0001 + FILE0002 in DCIM/A, G1 = FILE0003 in DCIM/B,
// G2 = FILE0004 at the top.
class FileOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the time zone so that anything the library derives from local time is the same on
        // every machine.
        UseTimeZone("Asia/Taipei");
        // The fakes are attached before any load so that every list fill, clear and message is
        // recorded.
        library.Attach(views.Views());
        CreateFolderTree(card / "DCIM/A");
        CreateFolderTree(card / "DCIM/B");
        // The dates rise from file to file, so the library's file indices 0 to 3 follow FILE0001
        // to FILE0004; later tests rely on this when they call FilePath(3) for FILE0004.
        WriteRecording(card / "DCIM/A/FILE0001.MOV", {.date = At(10, 0, 0)});
        WriteRecording(card / "DCIM/A/FILE0002.MOV", {.date = At(10, 1, 0)});
        WriteRecording(card / "DCIM/B/FILE0003.MOV", {.date = At(11, 0, 0)});
        WriteRecording(card / "FILE0004.MOV", {.date = At(12, 0, 0)});
    }

    void Load()
    {
        // The counters are reset after the load, so a test sees only the clears caused by the
        // operation it runs.
        ASSERT_EQ(library.Load(card.Path(), ""), 1);
        views.groupList.clears = 0;
        views.fileList.clears = 0;
    }

    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> names;
        for (const RecordingFile& f : library.Files())
            names.push_back(f.name);
        return names;
    }

    // The card holds the source recordings; the target is the destination that SaveCheckedAs
    // copies into.
    TempFolder card;
    TempFolder target;
    fakes::AllViews views;
    CRecordingLibrary library;
};

using Strings = std::vector<std::string>;

} // namespace

// With no group checked, each operation returns 0, shows no progress board and leaves the lists
// uncleared.
TEST_F(FileOperations, NothingCheckedDoesNothing)
{
    Load();
    EXPECT_EQ(library.RefreshChecked(), 0);
    EXPECT_EQ(library.DeleteChecked(), 0);
    EXPECT_EQ(library.UnlockChecked(), 0);
    EXPECT_EQ(library.SaveCheckedAs(target.Path()), 0);
    EXPECT_EQ(library.Files().size(), 4u);
    EXPECT_TRUE(views.instruments.calls.empty());
    EXPECT_EQ(views.groupList.clears, 0);
}

// Groups 0 and 2 are deleted. FILE0002 is read-only, yet it goes as well and no message is shown.
// DCIM/A stays on disk, now empty, and the one remaining group is renumbered to 0.
TEST_F(FileOperations, DeletingGroupsRegroupsWhatRemains)
{
    MakeReadOnly(card / "DCIM/A/FILE0002.MOV");
    Load();
    views.groupList.checked = {0, 2};

    EXPECT_EQ(library.DeleteChecked(), 1);

    EXPECT_EQ(Names(card.Path()), (Strings{"DCIM", "DCIM/A", "DCIM/B", "DCIM/B/FILE0003.MOV"}));
    EXPECT_EQ(FileNames(), (Strings{"FILE0003.MOV"}));
    ASSERT_EQ(library.Groups().size(), 1u);
    EXPECT_EQ(library.Groups()[0].index, 0);
    EXPECT_EQ(library.Members().size(), 1u);
    EXPECT_EQ(views.groupList.clears, 1);
    EXPECT_EQ(views.fileList.clears, 1);
    EXPECT_TRUE(views.ui.messages.empty());
    ASSERT_EQ(views.fileList.rows.size(), 1u);
    EXPECT_EQ(views.fileList.rows[0].group, 0);
    EXPECT_EQ(views.fileList.rows[0].name, "FILE0003.MOV");
}

// Deleting an entry that is a folder fails, but the call still returns 1. The file list keeps all
// four recordings and the group list is not cleared.
TEST_F(FileOperations, AFailedDeleteKeepsTheRecordingAndItsLock)
{
    Load();
    // Something that cannot be deleted as a file now stands under the name.
    const std::string path = card / "FILE0004.MOV";
    fs::remove(path);
    fs::create_directory(path);
    MakeReadOnly(path);
    views.groupList.checked = {2};

    EXPECT_EQ(library.DeleteChecked(), 1);

    EXPECT_TRUE(IsReadOnly(path));
    EXPECT_EQ(library.Files().size(), 4u);
    EXPECT_EQ(views.groupList.clears, 0);
    // Reported as a read-only mark that stays is: one warning naming the file.
    ASSERT_EQ(views.ui.messages.size(), 1u);
    EXPECT_EQ(views.ui.messages[0].caption, LoadLocalizedString(131));
    std::string report = LoadLocalizedString(276);
    // The report is the localized text with its first "%s" replaced by the full path of file 3,
    // which is FILE0004.
    report.replace(report.find("%s"), 2, library.FilePath(3));
    EXPECT_EQ(views.ui.messages[0].text, report);
    EXPECT_EQ(views.ui.messages[0].icon, IFileOperationUi::Icon::Exclamation);
}

// ABCG0012 carries two locks: the G at its fourth character and the read-only mark. ABCG0013
// carries only the G, and its unlocked name ABC_0013.AVI is already taken.
TEST_F(FileOperations, UnlockRemovesBothLocks)
{
    WriteRecording(card / "ABCG0012.AVI", {.date = At(13, 0, 0)});
    WriteRecording(card / "ABCG0013.AVI", {.date = At(13, 1, 0)});
    MakeReadOnly(card / "ABCG0012.AVI");
    // The unlocked name of the second recording is taken, by a file no
    // parser reads: it is listed last, as damaged.
    WriteFile(card / "ABC_0013.AVI", {'k', 'e', 'e', 'p'});
    Load();
    // There are five groups: the three from SetUp, the ABCG pair as group 3, and the unreadable
    // file as group 4.
    ASSERT_EQ(library.Groups().size(), 5u);
    // The group's flags are the union of its members' flags: G|M from ABCG0012 and G from
    // ABCG0013.
    EXPECT_EQ(library.Groups()[3].lockFlags, LOCK_G | LOCK_M);
    views.groupList.checked = {3};

    // File 5 could not be renamed, so it keeps LOCK_G and the group's flags fall to LOCK_G. The
    // file already standing under the taken name is left untouched.
    EXPECT_EQ(library.UnlockChecked(), 1);

    const RecordingFile& unlocked = library.Files()[4];
    EXPECT_EQ(unlocked.name, "ABC_0012.AVI");
    EXPECT_EQ(unlocked.lockFlags, 0u);
    EXPECT_FALSE(fs::exists(card / "ABCG0012.AVI"));
    EXPECT_FALSE(IsReadOnly(card / "ABC_0012.AVI"));

    const RecordingFile& kept = library.Files()[5];
    EXPECT_EQ(kept.name, "ABCG0013.AVI");
    EXPECT_EQ(kept.lockFlags, LOCK_G);
    EXPECT_TRUE(fs::exists(card / "ABCG0013.AVI"));
    EXPECT_EQ(ReadText(card / "ABC_0013.AVI"), "keep");
    EXPECT_EQ(library.Groups()[3].lockFlags, LOCK_G);

    // The lists are refilled with the new names and locks, not regrouped.
    EXPECT_EQ(views.fileList.clears, 1);
    // There are seven rows: FILE0001 to FILE0004, the two ABCG files and the damaged file.
    ASSERT_EQ(views.fileList.rows.size(), 7u);
    EXPECT_EQ(views.fileList.rows[4].name, "ABC_0012.AVI");
    EXPECT_EQ(views.fileList.rows[4].lockFlags, 0u);
    EXPECT_EQ(views.groupList.rows[3].lockFlags, LOCK_G);
}

// Only the checked groups are copied, with their folders relative to the card. DCIM/B is not
// created. Progress is the integer percent of files done: 1 of 3 gives 33 and 2 of 3 gives 66.
TEST_F(FileOperations, SaveCopiesCheckedGroupsWithTheirFolders)
{
    Load();
    views.groupList.checked = {0, 2};

    EXPECT_EQ(library.SaveCheckedAs(target.Path()), 1);

    EXPECT_EQ(Names(target.Path()),
              (Strings{"DCIM", "DCIM/A", "DCIM/A/FILE0001.MOV", "DCIM/A/FILE0002.MOV", "FILE0004.MOV"}));
    EXPECT_EQ(ReadText(target / "DCIM/A/FILE0002.MOV"), ReadText(card / "DCIM/A/FILE0002.MOV"));
    EXPECT_EQ(views.instruments.calls,
              (Strings{"board shown", "progress 0", "progress 33", "progress 66", "progress 100", "board hidden"}));
    EXPECT_TRUE(views.ui.questions.empty());
    EXPECT_TRUE(views.ui.messages.empty());
    EXPECT_EQ(library.Files().size(), 4u);
}

// The answers are consumed in order. "No" keeps the first old file and "yes" replaces the second.
// A declined file still counts toward progress, so two files step 0, 50, 100.
TEST_F(FileOperations, SaveAsksBeforeReplacingEachExistingFile)
{
    Load();
    views.groupList.checked = {0};
    CreateFolderTree(target / "DCIM/A");
    WriteFile(target / "DCIM/A/FILE0001.MOV", {'o', 'l', 'd'});
    WriteFile(target / "DCIM/A/FILE0002.MOV", {'o', 'l', 'd'});
    views.ui.answers = {false, true};

    library.SaveCheckedAs(target.Path());

    ASSERT_EQ(views.ui.questions.size(), 2u);
    EXPECT_EQ(views.ui.questions[0].caption, LoadLocalizedString(140));
    EXPECT_NE(views.ui.questions[0].text.find("\"" + target / "DCIM/A/FILE0001.MOV\""), std::string::npos);
    EXPECT_EQ(ReadText(target / "DCIM/A/FILE0001.MOV"), "old");
    EXPECT_EQ(ReadText(target / "DCIM/A/FILE0002.MOV"), ReadText(card / "DCIM/A/FILE0002.MOV"));
    EXPECT_EQ(views.instruments.calls, (Strings{"board shown", "progress 0", "progress 50", "progress 100", "board hidden"}));
}

// Group 1's source is now a folder, so copying it fails after the replace question has been asked.
// The other checked group is still copied, and the call returns 1.
TEST_F(FileOperations, SaveReportsTheFilesItCouldNotCopy)
{
    Load();
    views.groupList.checked = {1, 2};
    // The source breaks off once the copy has begun: it is no longer a file.
    fs::remove(card / "DCIM/B/FILE0003.MOV");
    fs::create_directory(card / "DCIM/B/FILE0003.MOV");
    CreateFolderTree(target / "DCIM/B");
    WriteFile(target / "DCIM/B/FILE0003.MOV", {'o', 'l', 'd'});

    EXPECT_EQ(library.SaveCheckedAs(target.Path()), 1);

    EXPECT_EQ(views.ui.questions.size(), 1u);
    ASSERT_EQ(views.ui.messages.size(), 1u);
    EXPECT_EQ(views.ui.messages[0].caption, LoadLocalizedString(131));
    std::string report = LoadLocalizedString(200);
    report.replace(report.find("%s"), 2, library.FilePath(2));
    EXPECT_EQ(views.ui.messages[0].text, report);
    EXPECT_EQ(views.ui.messages[0].icon, IFileOperationUi::Icon::Exclamation);
    // The file the user agreed to replace is intact and no partial copy is left.
    EXPECT_EQ(ReadText(target / "DCIM/B/FILE0003.MOV"), "old");
    // No temporary or partial file is left beside the old copy.
    EXPECT_EQ(Names(target.Path()), (Strings{"DCIM", "DCIM/B", "DCIM/B/FILE0003.MOV", "FILE0004.MOV"}));
}

// Each case deletes some groups after FILE0004 has been selected and its telemetry opened. It then
// checks whether selection, telemetry and KML export still point at the same recording.
TEST_F(FileOperations, DeletingKeepsTheCurrentRecordingPairedWithItsOwnTrack)
{
    struct Case {
        const char* what;
        std::set<int> deletedGroups;
        std::string currentAfter;  // empty: no current recording
    } cases[] = {
        {"groups before the current one go", {0, 1}, "FILE0004.MOV"},
        {"the current recording goes", {2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recording is rewritten with a GPS sample on each pass, because the SetUp call at the
        // end of the loop writes it back without one.
        WriteRecording(card / "FILE0004.MOV", {.date = At(12, 0, 0), .gps = {Fix(2503.5, 12130.0, 40, 10)}});
        Load();
        // Index 3 is FILE0004, the latest recording.
        ASSERT_EQ(library.SelectFile(3), 1);
        ASSERT_EQ(library.OpenTelemetry(3), 1);
        ASSERT_FALSE(library.CurrentTelemetry().fixes.empty());
        views.groupList.checked = c.deletedGroups;

        ASSERT_EQ(library.DeleteChecked(), 1);

        // A fresh folder for each case, so the emptiness check sees only this case's export.
        TempFolder kml;
        std::string kmlPath;
        // An empty currentAfter means the current recording itself was deleted. The selection
        // becomes -1, the telemetry is emptied, and export returns 0 without writing anything.
        if (c.currentAfter.empty()) {
            EXPECT_EQ(library.CurrentFile(), -1);
            EXPECT_TRUE(library.CurrentTelemetry().fixes.empty());
            EXPECT_EQ(library.ExportKml(kml.Path(), kmlPath), 0);
            EXPECT_TRUE(Names(kml.Path()).empty());
        } else {
            ASSERT_GE(library.CurrentFile(), 0);
            EXPECT_EQ(library.Files()[static_cast<std::size_t>(library.CurrentFile())].name, c.currentAfter);
            EXPECT_FALSE(library.CurrentTelemetry().fixes.empty());
            EXPECT_EQ(library.ExportKml(kml.Path(), kmlPath), 1);
            EXPECT_NE(kmlPath.find("FILE0004"), std::string::npos);
        }
        // Put the card back for the next case.
        SetUp();
    }
}

// The first three characters are multibyte in UTF-8, so the G to replace is the fourth character,
// not the fourth byte.
TEST_F(FileOperations, UnlockReplacesTheFourthCharacterOfANonAsciiName)
{
    WriteRecording(card / "行车记G0012.MOV", {.date = At(13, 0, 0)});
    ASSERT_EQ(library.Load(card.Path(), "行车记G0012.MOV"), 1);
    ASSERT_EQ(library.Files()[0].lockFlags, LOCK_G);
    views.groupList.checked = {0};

    EXPECT_EQ(library.UnlockChecked(), 1);

    EXPECT_EQ(library.Files()[0].name, "行车记_0012.MOV");
    EXPECT_TRUE(fs::exists(card / "行车记_0012.MOV"));
}

// FILE0004 has no G in its name, so the only lock to clear is the read-only mark. Here that mark
// cannot be changed.
TEST_F(FileOperations, AReadOnlyMarkThatCannotBeClearedIsReportedAndKept)
{
    // An immutable file refuses every change of mode, even to root.
    const std::string path = card / "FILE0004.MOV";
    MakeReadOnly(path);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The comma operator sets the immutable bit in the flags just read, then writes them back. The
    // file counts as immutable only if both ioctl calls succeed.
    const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    // The descriptor is closed before GTEST_SKIP, which returns from the test body.
    if (!immutable) {
        ::close(fd);
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    }
    Load();
    views.groupList.checked = {2};

    EXPECT_EQ(library.UnlockChecked(), 1);

    // The immutable bit is cleared before any assertion can return early; otherwise the temporary
    // folder could not remove the file.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_TRUE(IsReadOnly(path));
    // The mode change failed, so the file keeps LOCK_M in the library and in group row 2.
    EXPECT_EQ(library.Files()[3].lockFlags, LOCK_M);
    EXPECT_EQ(views.groupList.rows[2].lockFlags, LOCK_M);
    ASSERT_EQ(views.ui.messages.size(), 1u);
    EXPECT_EQ(views.ui.messages[0].caption, LoadLocalizedString(131));
    std::string report = LoadLocalizedString(201);
    report.replace(report.find("%s"), 2, library.FilePath(3));
    EXPECT_EQ(views.ui.messages[0].text, report);
}
