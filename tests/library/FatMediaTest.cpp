// The file operations on real FAT file systems: a FAT image served by
// fusefat, and a file system that behaves like the kernel's vfat driver
// (modes within the mount's mask, the FAT attribute ioctl, no entry types in
// listings). The machine's own file system forgives what these refuse.
#include "FileChecks.h"
#include "RecordingFakes.h"
#include "support/CFuseMount.h"
#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include "fs/CreateFolderTree.h"
#include "fs/WalkFolder.h"
#include "library/CRecordingLibrary.h"
#include "library/SaveRecordings.h"
#include "settings/CIniFile.h"
#include "settings/LoadLocalizedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/msdos_fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace checks;
using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Lists the library's files as subfolder plus name, in the library's own order. The tests compare
// this list to check both which files are listed and their order after each operation.
std::vector<std::string> FileNames(const CRecordingLibrary& library)
{
    std::vector<std::string> names;
    for (const RecordingFile& f : library.Files())
        names.push_back(f.subfolder + f.name);
    return names;
}

// Every file and folder below `folder`, relative to it, in name order.
std::vector<std::string> TreeNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    // The recursive iterator's order is unspecified, so sorting makes the result the same on every
    // file system. Byte order puts capitals before lower case and G before the underscore.
    std::sort(names.begin(), names.end());
    return names;
}

// Opens the path read-only only to get a descriptor for the FAT attribute ioctl. This works for
// folders as well as files.
void SetFatAttributes(const std::string& path, std::uint32_t attributes)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    // A failed ASSERT in a void helper returns from the helper only; the calling test carries on.
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attributes), 0) << path;
    ::close(fd);
}

using Strings = std::vector<std::string>;

class FatMedia : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recording dates are written and read in UTC, so the At(...) times do not shift with the
        // machine's time zone.
        UseTimeZone("UTC");
        // Attach connects the library to the fakes. Tests that run twice in a loop attach again
        // and clear the fakes themselves.
        library.Attach(views.Views());
    }

    // Two groups: DCIM/FILE0001 + DCIM/FILE0002, then DCIM/ABCG0003.
    void WriteCard(const std::string& card)
    {
        CreateFolderTree(card + "/DCIM");
        WriteRecording(card + "/DCIM/FILE0001.MOV", {.date = At(10, 0, 0)});
        WriteRecording(card + "/DCIM/FILE0002.MOV", {.date = At(10, 1, 0)});
        // The G in the name makes this recording the locked one; the first test unlocks it to
        // ABC_0003.MOV.
        WriteRecording(card + "/DCIM/ABCG0003.MOV", {.date = At(11, 0, 0)});
    }

    fakes::AllViews views;
    CRecordingLibrary library;
};

} // namespace

TEST_F(FatMedia, DeleteUnlockAndSaveOnAFatCard)
{
    auto card = CFuseMount::FatImage();
    TAVREL_REQUIRE_FUSE(card);
    WriteCard(card->Path());
    // The unlocked name of a second G-locked recording is taken.
    WriteRecording(card->Path() + "/DCIM/ABCG0004.MOV", {.date = At(11, 1, 0)});
    // It is no recording the parser reads, so it is listed last, as damaged.
    WriteFile(card->Path() + "/DCIM/ABC_0004.MOV", {'k', 'e', 'e', 'p'});
    // Load returns 1 on success. The three groups are WriteCard's two groups plus the damaged file
    // listed last.
    ASSERT_EQ(library.Load(card->Path(), ""), 1);
    ASSERT_EQ(library.Groups().size(), 3u);

    // Checking group 1 renames ABCG0003 to ABC_0003. ABCG0004 keeps its name because ABC_0004.MOV
    // already exists, and that file's bytes must stay as written.
    views.groupList.checked = {1};
    EXPECT_EQ(library.UnlockChecked(), 1);
    EXPECT_EQ(FileNames(library), (Strings{"DCIM/FILE0001.MOV", "DCIM/FILE0002.MOV", "DCIM/ABC_0003.MOV",
                                           "DCIM/ABCG0004.MOV", "DCIM/ABC_0004.MOV"}));
    EXPECT_TRUE(fs::exists(card->Path() + "/DCIM/ABC_0003.MOV"));
    EXPECT_FALSE(fs::exists(card->Path() + "/DCIM/ABCG0003.MOV"));
    EXPECT_EQ(ReadText(card->Path() + "/DCIM/ABC_0004.MOV"), "keep");

    TempFolder target;
    views.groupList.checked = {0, 1};
    // The save copies both groups under their relative paths. An empty message list shows that no
    // file failed.
    EXPECT_EQ(library.SaveCheckedAs(target.Path()), 1);
    EXPECT_TRUE(views.ui.messages.empty());
    EXPECT_EQ(ReadText(target / "DCIM/ABC_0003.MOV"), ReadText(card->Path() + "/DCIM/ABC_0003.MOV"));

    // Deleting group 0 removes both FILE recordings from the card and from the listing; the rest
    // keep their order.
    views.groupList.checked = {0};
    EXPECT_EQ(library.DeleteChecked(), 1);
    EXPECT_EQ(FileNames(library), (Strings{"DCIM/ABC_0003.MOV", "DCIM/ABCG0004.MOV", "DCIM/ABC_0004.MOV"}));
    EXPECT_FALSE(fs::exists(card->Path() + "/DCIM/FILE0001.MOV"));
}

// The second camera's recordings are not listed (their names fail the name
// rule), so every operation on a front recording must carry its partner: the
// one in the sibling folder whose name ends in R, and the one beside it.
TEST_F(FatMedia, TheSecondCameraFollowsSaveUnlockAndDelete)
{
    // The same steps run on the machine's own file system and on a FAT image, and both must end
    // alike.
    for (const bool onFat : {false, true}) {
        SCOPED_TRACE(onFat ? "FAT image" : "local folder");
        TempFolder local;
        // fat stays null on the local run; TAVREL_REQUIRE_FUSE guards only the FAT run.
        const auto fat = onFat ? CFuseMount::FatImage() : nullptr;
        if (onFat)
            TAVREL_REQUIRE_FUSE(fat);
        const std::string card = onFat ? fat->Path() : local.Path();
        CreateFolderTree(card + "/DCIM/100F");
        CreateFolderTree(card + "/DCIM/100R");
        WriteRecording(card + "/DCIM/100F/ABCG0012.MOV", {.date = At(10, 0, 0)});
        // The rear files are plain text rather than recordings, so after each copy or rename only
        // their content is compared.
        WriteText(card + "/DCIM/100R/ABCG001R.MOV", "rear 12");
        WriteRecording(card + "/FILE0020.MOV", {.date = At(11, 0, 0)});
        WriteText(card + "/FILE002R.MOV", "rear 20");
        // By the name, this one's partner is FILE002R.MOV as well.
        WriteRecording(card + "/FILE0021.MOV", {.date = At(11, 1, 0)});
        // fusefat cannot keep the read-only mark (see SaveOntoAFatStickKeepsEveryRecording), so
        // only the local run checks that unlocking also clears it on the partner.
        if (!onFat)
            MakeReadOnly(card + "/DCIM/100R/ABCG001R.MOV");
        // The fixture's library and fakes carry over from the previous run, so the library is
        // attached again and old messages and questions are cleared.
        library.Attach(views.Views());
        views.ui.messages.clear();
        views.ui.questions.clear();
        ASSERT_EQ(library.Load(card, ""), 1);
        // The rear files fail the name rule and stay out of the listing.
        ASSERT_EQ(FileNames(library), (Strings{"DCIM/100F/ABCG0012.MOV", "FILE0020.MOV", "FILE0021.MOV"}));

        TempFolder target;
        views.groupList.checked = {0, 1};
        EXPECT_EQ(library.SaveCheckedAs(target.Path()), 1);
        EXPECT_EQ(ReadText(target / "DCIM/100R/ABCG001R.MOV"), "rear 12");
        EXPECT_EQ(ReadText(target / "FILE002R.MOV"), "rear 20");
        // Eight entries: DCIM and its two folders, the three recordings and the two rear files.
        // TreeNames counts folders too, and FILE002R.MOV appears only once although two recordings
        // name it as partner.
        EXPECT_EQ(TreeNames(target.Path()).size(), 8u);
        // No question is put to the user, even though FILE0020 and FILE0021 share one partner.
        EXPECT_TRUE(views.ui.questions.empty());

        views.groupList.checked = {0};
        // Unlocking group 0 renames the front recording and its partner in the sibling folder
        // alike, from ABCG to ABC_.
        EXPECT_EQ(library.UnlockChecked(), 1);
        EXPECT_EQ(FileNames(library), (Strings{"DCIM/100F/ABC_0012.MOV", "FILE0020.MOV", "FILE0021.MOV"}));
        EXPECT_EQ(ReadText(card + "/DCIM/100R/ABC_001R.MOV"), "rear 12");
        EXPECT_FALSE(IsReadOnly(card + "/DCIM/100R/ABC_001R.MOV"));
        EXPECT_FALSE(fs::exists(card + "/DCIM/100R/ABCG001R.MOV"));

        views.groupList.checked = {0, 1};
        // Deleting both groups also removes the rear files and leaves only the empty folders, with
        // no message.
        EXPECT_EQ(library.DeleteChecked(), 1);
        EXPECT_TRUE(library.Files().empty());
        EXPECT_EQ(TreeNames(card), (Strings{"DCIM", "DCIM/100F", "DCIM/100R"}));
        EXPECT_TRUE(views.ui.messages.empty());
    }
}

// Another family's recording takes its side files and its rear camera's
// recording (with that one's side files) wherever it goes; a side file that
// cannot follow keeps the recording where it is, and says so.
TEST_F(FatMedia, SideFilesFollowSaveAndDelete)
{
    auto fat = CFuseMount::FatImage();
    TAVREL_REQUIRE_FUSE(fat);
    const std::string card = fat->Path();
    CreateFolderTree(card + "/Record");
    CreateFolderTree(card + "/Normal/Front");
    CreateFolderTree(card + "/Normal/Back");
    WriteRecording(card + "/Record/20240501_101500_NF.mp4", {.date = ""});
    WriteRecording(card + "/Record/20240501_101500_NR.mp4", {.date = ""});
    WriteText(card + "/Record/20240501_101500_NF.gps", "gps");
    WriteText(card + "/Record/20240501_101500_NF.3gf", "3gf");
    WriteRecording(card + "/Normal/Front/NO20240501-110000-000001F.MP4", {.date = ""});
    WriteRecording(card + "/Normal/Back/NO20240501-110000-000001R.MP4", {.date = ""});
    WriteText(card + "/Normal/Front/NO20240501-110000-000001F.NMEA", "front nmea");
    WriteText(card + "/Normal/Back/NO20240501-110000-000001R.NMEA", "rear nmea");
    // Only the two front recordings are listed. The rear recordings and the gps, 3gf and NMEA side
    // files are moved only as companions of the front ones.
    ASSERT_EQ(library.Load(card, ""), 1);
    ASSERT_EQ(FileNames(library),
              (Strings{"Record/20240501_101500_NF.mp4", "Normal/Front/NO20240501-110000-000001F.MP4"}));
    // The regular files expected after a full save, in TreeNames' sorted order: Normal before
    // Record, and MP4 before NMEA.
    const Strings recordings{
        "Normal/Back/NO20240501-110000-000001R.MP4",  "Normal/Back/NO20240501-110000-000001R.NMEA",
        "Normal/Front/NO20240501-110000-000001F.MP4", "Normal/Front/NO20240501-110000-000001F.NMEA",
        "Record/20240501_101500_NF.3gf",              "Record/20240501_101500_NF.gps",
        "Record/20240501_101500_NF.mp4",              "Record/20240501_101500_NR.mp4"};
    // Keeps regular files only, so the comparison leaves out which folders were created.
    const auto filesBelow = [](const std::string& folder) {
        Strings files;
        for (const std::string& name : TreeNames(folder))
            if (fs::is_regular_file(folder + "/" + name))
                files.push_back(name);
        return files;
    };

    // The window's copy and the command line's.
    TempFolder target;
    views.groupList.checked = {0, 1};
    EXPECT_EQ(library.SaveCheckedAs(target.Path()), 1);
    EXPECT_TRUE(views.ui.messages.empty());
    EXPECT_EQ(filesBelow(target.Path()), recordings);
    EXPECT_EQ(ReadText(target / "Normal/Back/NO20240501-110000-000001R.NMEA"), "rear nmea");
    TempFolder archive;
    // SaveRecordings is the command line's save. Its SaveOutcome lists each source file that could
    // not be copied in failed.
    const SaveOutcome saved = SaveRecordings(library, archive.Path(), {}, {});
    EXPECT_TRUE(saved.failed.empty());
    EXPECT_EQ(filesBelow(archive.Path()), recordings);

    // A side file that cannot be read or deleted (a folder now stands in
    // its place) fails its recording's copy and keeps it from deletion.
    ASSERT_TRUE(fs::remove(card + "/Record/20240501_101500_NF.gps"));
    // A folder now has the side file's name, so reading or deleting it as a file fails.
    CreateFolderTree(card + "/Record/20240501_101500_NF.gps");
    TempFolder again;
    views.groupList.checked = {0};
    // SaveCheckedAs still returns 1, but it reports exactly one message, and that message names
    // the side file.
    EXPECT_EQ(library.SaveCheckedAs(again.Path()), 1);
    ASSERT_EQ(views.ui.messages.size(), 1u);
    EXPECT_NE(views.ui.messages[0].text.find(card + "/Record/20240501_101500_NF.gps"), std::string::npos);
    // overwrite is set because again already holds this save's output, so the single failure must
    // still be the side file.
    const SaveOutcome failed = SaveRecordings(library, again.Path(), {.overwrite = true}, {});
    ASSERT_EQ(failed.failed.size(), 1u);
    EXPECT_EQ(failed.failed[0].source, card + "/Record/20240501_101500_NF.gps");

    views.ui.messages.clear();
    views.groupList.checked = {0, 1};
    // The Normal recordings go with their side files and rear partner. The first recording stays
    // because its gps side file cannot be deleted, and one message names it.
    EXPECT_EQ(library.DeleteChecked(), 1);
    EXPECT_EQ(FileNames(library), (Strings{"Record/20240501_101500_NF.mp4"}));
    // The 3gf side file and the rear recording stay too; filesBelow lists no folders, so the gps
    // folder does not appear.
    EXPECT_EQ(filesBelow(card), (Strings{"Record/20240501_101500_NF.3gf", "Record/20240501_101500_NF.mp4",
                                         "Record/20240501_101500_NR.mp4"}));
    ASSERT_EQ(views.ui.messages.size(), 1u);
    EXPECT_NE(views.ui.messages[0].text.find("20240501_101500_NF.mp4"), std::string::npos);
}

// Unlocking renames the side files with their recording and clears their
// read-only marks; when one cannot take the new name, nothing is renamed.
TEST_F(FatMedia, UnlockTakesTheSideFilesAlong)
{
    for (const bool onFat : {false, true}) {
        SCOPED_TRACE(onFat ? "FAT image" : "local folder");
        TempFolder local;
        const auto fat = onFat ? CFuseMount::FatImage() : nullptr;
        if (onFat)
            TAVREL_REQUIRE_FUSE(fat);
        const std::string card = onFat ? fat->Path() : local.Path();
        WriteRecording(card + "/ABCG0012.MOV", {.date = At(10, 0, 0)});
        WriteText(card + "/ABCG0012.gpx", "gpx 12");
        WriteText(card + "/ABCG0012.NMEA", "nmea 12");
        WriteRecording(card + "/ABCG0013.MOV", {.date = At(11, 0, 0)});
        WriteText(card + "/ABCG0013.gpx", "gpx 13");
        WriteText(card + "/ABCG0013.NMEA", "nmea 13");
        // This file already has the unlocked name of one of ABCG0013's side files, so ABCG0013 and
        // all its side files keep their G names.
        WriteText(card + "/ABC_0013.NMEA", "another");
        // Only the local run marks a side file read-only, and the unlock must clear that mark.
        if (!onFat)
            MakeReadOnly(card + "/ABCG0012.gpx");
        library.Attach(views.Views());
        views.ui.messages.clear();
        ASSERT_EQ(library.Load(card, ""), 1);

        views.groupList.checked = {0, 1};
        // The call still returns 1 although one recording was refused. The refusal comes as one
        // message naming the blocking file.
        EXPECT_EQ(library.UnlockChecked(), 1);

        EXPECT_EQ(FileNames(library), (Strings{"ABC_0012.MOV", "ABCG0013.MOV"}));
        // Byte order puts ABCG before ABC_, and MOV, NMEA, gpx in that order within each name.
        EXPECT_EQ(TreeNames(card), (Strings{"ABCG0013.MOV", "ABCG0013.NMEA", "ABCG0013.gpx", "ABC_0012.MOV",
                                            "ABC_0012.NMEA", "ABC_0012.gpx", "ABC_0013.NMEA"}));
        EXPECT_EQ(ReadText(card + "/ABC_0012.gpx"), "gpx 12");
        EXPECT_FALSE(IsReadOnly(card + "/ABC_0012.gpx"));
        EXPECT_EQ(ReadText(card + "/ABC_0013.NMEA"), "another");
        ASSERT_EQ(views.ui.messages.size(), 1u);
        EXPECT_NE(views.ui.messages[0].text.find(card + "/ABC_0013.NMEA"), std::string::npos);
    }
}

// When the rear partner's unlocked name is taken, neither file is renamed. The front keeps LOCK_G
// and its name, the blocking file keeps its content, and one message names it.
TEST_F(FatMedia, ARearNameTakenKeepsBothNamesAndIsReported)
{
    for (const bool onFat : {false, true}) {
        SCOPED_TRACE(onFat ? "FAT image" : "local folder");
        TempFolder local;
        const auto fat = onFat ? CFuseMount::FatImage() : nullptr;
        if (onFat)
            TAVREL_REQUIRE_FUSE(fat);
        const std::string card = onFat ? fat->Path() : local.Path();
        WriteRecording(card + "/ABCG0012.MOV", {.date = At(10, 0, 0)});
        WriteText(card + "/ABCG001R.MOV", "rear");
        WriteText(card + "/ABC_001R.MOV", "another");
        library.Attach(views.Views());
        views.ui.messages.clear();
        ASSERT_EQ(library.Load(card, ""), 1);

        views.groupList.checked = {0};
        EXPECT_EQ(library.UnlockChecked(), 1);

        EXPECT_EQ(TreeNames(card), (Strings{"ABCG0012.MOV", "ABCG001R.MOV", "ABC_001R.MOV"}));
        EXPECT_EQ(ReadText(card + "/ABC_001R.MOV"), "another");
        EXPECT_EQ(library.Files()[0].name, "ABCG0012.MOV");
        EXPECT_EQ(library.Files()[0].lockFlags, LOCK_G);
        ASSERT_EQ(views.ui.messages.size(), 1u);
        EXPECT_NE(views.ui.messages[0].text.find(card + "/ABC_001R.MOV"), std::string::npos);
    }
}

TEST_F(FatMedia, SaveOntoAFatStickKeepsEveryRecording)
{
    auto stick = CFuseMount::FatImage();
    TAVREL_REQUIRE_FUSE(stick);
    // Here the card is a local folder and the FAT stick is the target of the save.
    TempFolder card;
    WriteCard(card.Path());
    // The camera's manual lock: FAT through fusefat cannot keep it, and the
    // copy must not fail for that.
    MakeReadOnly(card / "DCIM/FILE0002.MOV");
    ASSERT_EQ(library.Load(card.Path(), ""), 1);
    views.groupList.checked = {0, 1};

    EXPECT_EQ(library.SaveCheckedAs(stick->Path()), 1);

    EXPECT_TRUE(views.ui.messages.empty());
    // Every copy, the read-only one included, must match its source byte for byte.
    for (const char* name : {"DCIM/FILE0001.MOV", "DCIM/FILE0002.MOV", "DCIM/ABCG0003.MOV"})
        EXPECT_EQ(ReadText(stick->Path() + "/" + name), ReadText(card / name)) << name;
}

// Runs over vfat-like mounts with or without the attribute ioctl, with mask 0 or 022, and with
// refused chmods silent. On each, the library must read the manual lock, a locked copy onto the
// mount must stay locked, and unlocking must clear the mark without a message.
TEST_F(FatMedia, TheReadOnlyMarkOnAVfatMount)
{
    struct Case {
        const char* what;
        CFuseMount::VfatLikeOptions mount;
    } cases[] = {
        {"attribute ioctl", {.mask = 0}},
        {"umask=000 without the ioctl", {.mask = 0, .attributeIoctl = false}},
        {"umask=022 without the ioctl", {.mask = 022, .attributeIoctl = false}},
        {"a quiet mount ignores what it refuses", {.mask = 0, .attributeIoctl = false, .quietChmod = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto card = CFuseMount::VfatLike(c.mount);
        TAVREL_REQUIRE_FUSE(card);
        const std::string locked = card->Path() + "/DCIM/FILE0002.MOV";
        WriteCard(card->Path());
        MakeReadOnly(locked);
        ASSERT_TRUE(IsReadOnly(locked));
        library.Attach(views.Views());
        views.ui.messages.clear();
        ASSERT_EQ(library.Load(card->Path(), ""), 1);
        // Files()[1] is FILE0002.MOV; a read-only file without a G in its name gets LOCK_M alone.
        ASSERT_EQ(library.Files()[1].lockFlags, LOCK_M);

        // A locked recording copied onto such a mount stays locked there.
        TempFolder source;
        WriteRecording(source / "FILE0009.MOV");
        MakeReadOnly(source / "FILE0009.MOV");
        // A second library with its own fakes makes the copy, so the card's library and its
        // checked groups stay as loaded.
        CRecordingLibrary copier;
        fakes::AllViews copierViews;
        copier.Attach(copierViews.Views());
        ASSERT_EQ(copier.Load(source.Path(), ""), 1);
        copierViews.groupList.checked = {0};
        EXPECT_EQ(copier.SaveCheckedAs(card->Path()), 1);
        EXPECT_TRUE(copierViews.ui.messages.empty());
        EXPECT_TRUE(IsReadOnly(card->Path() + "/FILE0009.MOV"));

        // Group 0 holds FILE0001 and FILE0002, so unlocking it must clear the mark on FILE0002.
        views.groupList.checked = {0};
        EXPECT_EQ(library.UnlockChecked(), 1);

        EXPECT_FALSE(IsReadOnly(locked));
        EXPECT_EQ(library.Files()[1].lockFlags, 0u);
        EXPECT_TRUE(views.ui.messages.empty());
    }
}

TEST_F(FatMedia, TheWalkOnAFileSystemWithoutEntryTypes)
{
    for (const bool attributeIoctl : {true, false}) {
        SCOPED_TRACE(attributeIoctl ? "with the attribute ioctl" : "without it");
        auto card = CFuseMount::VfatLike({.attributeIoctl = attributeIoctl});
        TAVREL_REQUIRE_FUSE(card);
        const std::string root = card->Path();
        CreateFolderTree(root + "/DCIM");
        CreateFolderTree(root + "/SYSTEM");
        WriteFile(root + "/DCIM/FILE0001.MOV", {1});
        WriteFile(root + "/DCIM/HIDE0002.MOV", {1});
        // Links as a copied or tampered card may hold them: to a folder above,
        // in a loop, and to a recording.
        fs::create_directory_symlink("..", card->BackingPath() + "/DCIM/UP");
        fs::create_symlink("LOOPB", card->BackingPath() + "/LOOPA");
        fs::create_symlink("LOOPA", card->BackingPath() + "/LOOPB");
        fs::create_symlink("DCIM/FILE0001.MOV", card->BackingPath() + "/LINK0003.MOV");
        if (attributeIoctl) {
            SetFatAttributes(root + "/DCIM/HIDE0002.MOV", ATTR_HIDDEN);
            SetFatAttributes(root + "/SYSTEM", ATTR_DIR | ATTR_SYS);
        }

        std::vector<std::string> seen;
        // Folders get a trailing slash so they can be told apart from files in the expected list.
        EXPECT_EQ(WalkFolder(root, [&](const WalkEntry& e) {
                      seen.push_back(e.relativePath + e.name + (e.isFolder ? "/" : ""));
                  }),
                  WalkOutcome::Completed);

        // With the ioctl, the hidden file and the system folder are left out of the walk; without
        // it, neither mark can be set and both appear. The folder link and the two looping links
        // never appear, while the link to a recording is listed.
        const Strings marked = attributeIoctl ? Strings{} : Strings{"DCIM/HIDE0002.MOV"};
        Strings expected = {"DCIM/", "DCIM/FILE0001.MOV"};
        expected.insert(expected.end(), marked.begin(), marked.end());
        expected.push_back("LINK0003.MOV");
        if (!attributeIoctl)
            expected.push_back("SYSTEM/");
        EXPECT_EQ(seen, expected);
    }
}

// Choosing "/" must not scan /proc, /sys, other disks and network shares: a
// folder where another file system is mounted is listed, never entered.
TEST_F(FatMedia, AScanStaysOnTheFileSystemOfTheChosenFolder)
{
    auto card = CFuseMount::FatImage();
    TAVREL_REQUIRE_FUSE(card);
    WriteRecording(card->Path() + "/FILE0001.MOV", {.date = At(10, 0, 0)});
    // parent is the folder that holds the mount point, so the mount point is one of the walk's
    // entries.
    const std::string parent = fs::path(card->Path()).parent_path().string();
    const std::string mountFolder = fs::path(card->Path()).filename().string() + "/";

    Strings seen;
    EXPECT_EQ(WalkFolder(parent, [&](const WalkEntry& e) {
                  seen.push_back(e.relativePath + e.name + (e.isFolder ? "/" : ""));
              }),
              WalkOutcome::Completed);
    // The mount point is listed as a folder, but the file inside it is not.
    EXPECT_NE(std::find(seen.begin(), seen.end(), mountFolder), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), mountFolder + "FILE0001.MOV"), seen.end());

    ASSERT_EQ(library.Load(parent, ""), 1);
    // The parent's only recording lies on the other file system, so loading the parent lists
    // nothing.
    EXPECT_TRUE(library.Files().empty());
    // Chosen itself, the card is scanned as ever.
    ASSERT_EQ(library.Load(card->Path(), ""), 1);
    EXPECT_EQ(library.Files().size(), 1u);
}

TEST_F(FatMedia, AReadErrorInTheMiddleFailsTheParse)
{
    // The picture's facts come first, a megabyte of other boxes, then the
    // GPS track: a card that fails there must not list the recording
    // as one without a track, but as damaged.
    const Bytes bytes = MovBytes({Ftyp(), DateBox("2012-05-06 10:00:00"), Moov({VideoTrak(1000, 60000, 1920, 1080)}),
                                  Leaf("free", Bytes(1 << 20)), GpsBox(GpsPayload({Fix(2503.5, 12130.0)})), Mdat(64)});
    const std::string gpsBox = "gps0";
    // at is the offset of the box's four-byte size field, which comes just before its type gps0.
    const auto at = std::search(bytes.begin(), bytes.end(), gpsBox.begin(), gpsBox.end()) - bytes.begin() - 4;
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "read error at the track" : "no read error");
        auto card = CFuseMount::VfatLike({.failReadsFrom = failing ? at : -1});
        TAVREL_REQUIRE_FUSE(card);
        WriteFile(card->BackingPath() + "/FILE0001.MOV", bytes);

        VideoFileInfo info;
        auto parser = ParserForName("FILE0001.MOV");
        parser->SetInfoTarget(&info);
        // Parse returns -1 when the read fails at the track and 0 otherwise. Load must then list
        // the file as damaged rather than as a recording without a track.
        EXPECT_EQ(parser->Parse(card->Path() + "/FILE0001.MOV"), failing ? -1 : 0);
        EXPECT_EQ(library.Load(card->Path(), ""), 1);
        ASSERT_EQ(library.Files().size(), 1u);
        EXPECT_EQ(library.Files()[0].damaged, failing);
    }
}

// When the card is full, a settings write must fail and leave the previous file whole, both its
// bytes and the value it returns.
TEST_F(FatMedia, AFullCardKeepsThePreviousSettingsWhole)
{
    auto card = CFuseMount::FatImage(1024);
    TAVREL_REQUIRE_FUSE(card);
    CIniFile settings(card->Path() + "/Zel.ini");
    ASSERT_TRUE(settings.WriteString("UI", "PATH", "/media/card"));
    const std::string before = ReadText(settings.Path());
    {
        // Fill what is left of the card.
        std::ofstream filler(card->Path() + "/FILL.BIN", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        // Writes 64 KiB blocks until a write or a flush fails, which leaves the card with no free
        // space.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

    // A 200 KiB value cannot fit on the full card, so WriteString must return false.
    EXPECT_FALSE(settings.WriteString("UI", "PATH", std::string(200 * 1024, 'p')));

    EXPECT_EQ(ReadText(settings.Path()), before);
    EXPECT_EQ(settings.ReadString("UI", "PATH"), "/media/card");
}

TEST_F(FatMedia, AReadErrorInTheTelemetryFailsTheRecording)
{
    // The GPS track comes last and the parse reads only its header: what
    // lies inside is first read when the recording is opened.
    const Bytes bytes = MovBytes({Ftyp(), DateBox("2012-05-06 10:00:00"), Moov({VideoTrak(1000, 60000, 1920, 1080)}),
                                  GpsBox(GpsPayload(std::vector<GpsSample>(8000, Fix(2503.5, 12130.0))))});
    const std::string gpsBox = "gps0";
    // payload is the offset just past the box type, where the GPS data starts. The failure is set
    // 128 KiB inside it, beyond the header the parse reads, so Load still succeeds in both runs.
    const auto payload = std::search(bytes.begin(), bytes.end(), gpsBox.begin(), gpsBox.end()) - bytes.begin() + 4;
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "read error inside the GPS payload" : "no read error");
        auto card = CFuseMount::VfatLike({.failReadsFrom = failing ? payload + 128 * 1024 : -1});
        TAVREL_REQUIRE_FUSE(card);
        WriteFile(card->BackingPath() + "/FILE0001.MOV", bytes);
        ASSERT_EQ(library.Load(card->Path(), ""), 1);
        ASSERT_EQ(library.Files().size(), 1u);
        // OpenTelemetry returns 0 when the payload read fails and 1 otherwise. On failure no fixes
        // are kept and views.map.planned stays empty.
        EXPECT_EQ(library.OpenTelemetry(0), failing ? 0 : 1);
        EXPECT_EQ(library.CurrentTelemetry().fixes.empty(), failing);
        EXPECT_EQ(views.map.planned.empty(), failing);
    }
}
