/*
 * Loads temporary card folders into a CRecordingLibrary whose fake views record the rows, scan
 * counts and curve calls they receive. The tests cover scanning subfolders under a name rule and
 * sorting by start time. They also cover lock flags read from the name and from write permission,
 * loading a single named file, sources that are missing or hold no recordings, keeping unparsable
 * recordings as damaged, and the reset done by a reload.
 */
#include "RecordingFakes.h"
#include "support/RecordingFixture.h"
#include "support/ParseFile.h"
#include "support/TempFolder.h"

#include "fs/CreateFolderTree.h"
#include "library/CRecordingLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace fixtures;

namespace {

class LibraryLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTimeZone("Asia/Taipei");
        library.Attach(views.Views());
    }

    // Lists the files as subfolder plus name, in library order.
    std::vector<std::string> LoadedNames() const
    {
        std::vector<std::string> names;
        for (const RecordingFile& f : library.Files())
            names.push_back(f.subfolder + f.name);
        return names;
    }

    void MakeReadOnly(const std::string& path)
    {
        // Removes owner write permission; a read-only recording is loaded with LOCK_M.
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    }

    TempFolder card;
    fakes::AllViews views;
    CRecordingLibrary library;
};

} // namespace

TEST_F(LibraryLoad, ScanFindsRecordingsBelowTheFolderSortedByStartTime)
{
    CreateFolderTree(card / "DCIM/A");
    CreateFolderTree(card / "DCIM/B");
    WriteRecording(card / "DCIM/B/FILE0003.MOV", {.date = At(10, 0, 0)});
    WriteRecording(card / "DCIM/A/FILE0002.MOV", {.date = At(10, 2, 0)});
    WriteRecording(card / "FILE0001.AVI", {.date = At(10, 1, 0)});
    WriteRecording(card / "FILE00001.MOV", {.date = At(10, 3, 0)});
    // Each of these is examined and left out by the name rule.
    WriteRecording(card / "FILE00001.AVI", {.date = At(9, 0, 0)});
    WriteRecording(card / "DSC.MOV", {.date = At(9, 0, 0)});

    EXPECT_EQ(library.Load(card.Path(), ""), 1);

    // The order follows the start times 10:00, 10:01, 10:02 and 10:03, not the folders.
    const std::vector<std::string> expected = {"DCIM/B/FILE0003.MOV", "FILE0001.AVI", "DCIM/A/FILE0002.MOV",
                                               "FILE00001.MOV"};
    EXPECT_EQ(LoadedNames(), expected);
    const RecordingFile& first = library.Files()[0];
    // root is the loaded folder with a trailing slash, and the subfolder part is kept separately.
    EXPECT_EQ(first.root, card.Path() + "/");
    EXPECT_EQ(first.info.width, 1920);
    EXPECT_TRUE(std::filesystem::equivalent(first.FullPath(), card / "DCIM/B/FILE0003.MOV"));
    // The counter shows each examined file, counted before it.
    EXPECT_EQ(views.scanCounter.counts, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(views.fileList.rows.size(), 4u);
    EXPECT_EQ(views.fileList.rows[0].folder, card.Path() + "/DCIM/B/");
}

TEST_F(LibraryLoad, ScanReadsBothLocks)
{
    WriteRecording(card / "ABCG0012.MOV", {.date = At(10, 0, 0)});
    WriteRecording(card / "ABCD0013.MOV", {.date = At(10, 1, 0)});
    WriteRecording(card / "ABCG0014.MOV", {.date = At(10, 2, 0)});
    MakeReadOnly(card / "ABCD0013.MOV");
    MakeReadOnly(card / "ABCG0014.MOV");

    library.Load(card.Path(), "");

    ASSERT_EQ(library.Files().size(), 3u);
    // A G in the name gives LOCK_G, read-only gives LOCK_M, and the last file has both.
    EXPECT_EQ(library.Files()[0].lockFlags, LOCK_G);
    EXPECT_EQ(library.Files()[1].lockFlags, LOCK_M);
    EXPECT_EQ(library.Files()[2].lockFlags, LOCK_G | LOCK_M);
}

TEST_F(LibraryLoad, SingleFileSkipsTheNameRule)
{
    WriteRecording(card / "myG.mov");
    WriteRecording(card / "ABCG.MOV");
    MakeReadOnly(card / "ABCG.MOV");

    ASSERT_EQ(library.Load(card.Path(), "myG.mov"), 1);
    ASSERT_EQ(library.Files().size(), 1u);
    // Loaded on its own, "myG.mov" carries no lock flag even with a G in its name.
    EXPECT_EQ(library.Files()[0].lockFlags, 0u);

    // A trailing slash on the folder does not double the slash in root.
    ASSERT_EQ(library.Load(card.Path() + "/", "ABCG.MOV"), 1);
    ASSERT_EQ(library.Files().size(), 1u);
    const RecordingFile& file = library.Files()[0];
    EXPECT_EQ(file.root, card.Path() + "/");
    EXPECT_EQ(file.subfolder, "");
    EXPECT_EQ(file.lockFlags, LOCK_G | LOCK_M);
    EXPECT_TRUE(std::filesystem::equivalent(library.FilePath(0), card / "ABCG.MOV"));
    EXPECT_EQ(views.groupList.rows.size(), 1u);
}

TEST_F(LibraryLoad, MissingSourceAndSourcesWithoutRecordings)
{
    // Files named like recordings but no video, and a FIFO chosen on its own.
    WriteFile(card / "NOTE0001.TXT", {'x'});
    WriteFile(card / "IMG_0001.JPG", {'x'});
    // A FIFO named like a recording.
    ASSERT_EQ(::mkfifo((card / "FILE0001.MOV").c_str(), 0600), 0);

    // A missing folder or a missing named file returns 0. The FIFO chosen alone and the folder
    // scan return 1, yet every case leaves the library and the views empty.
    const struct {
        std::string folder, file;
        int result;
    } cases[] = {
        {card / "missing", "", 0},
        {card.Path(), "FILE0002.MOV", 0},
        {card.Path(), "FILE0001.MOV", 1},
        {card.Path(), "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library.Load(c.folder, c.file), c.result) << c.folder << " " << c.file;
        EXPECT_TRUE(library.Files().empty());
        EXPECT_TRUE(library.Groups().empty());
        EXPECT_TRUE(views.groupList.rows.empty());
        EXPECT_TRUE(views.fileList.rows.empty());
    }
}

TEST_F(LibraryLoad, RecordingsThatDoNotParseAreKeptAsDamaged)
{
    WriteRecording(card / "FILE0002.MOV", {.date = At(10, 0, 0)});
    WriteRecording(card / "FILE0003.MOV", {.date = At(10, 1, 0)});
    // Cut short without its index, and one whose AVI header is garbage; the
    // lower-case extension still names a video.
    WriteFile(card / "FILE0001.MOV", MovBytes({Ftyp(), Mdat(4096)}));
    WriteFile(card / "file0009.avi", AviRecording({.date = At(9, 0, 0)}));
    std::filesystem::permissions(card / "file0009.avi", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);

    ASSERT_EQ(library.Load(card.Path(), ""), 1);

    // Last, each in a group of its own, with no times; the others still join.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"FILE0002.MOV", "FILE0003.MOV", "FILE0001.MOV", "file0009.avi"}));
    // The two good recordings join one group, and each damaged file forms a group of its own.
    ASSERT_EQ(library.Groups().size(), 3u);
    EXPECT_EQ(library.Groups()[0].fileCount, 2);
    const RecordingFile& cut = library.Files()[2];
    EXPECT_TRUE(cut.damaged);
    EXPECT_FALSE(library.Files()[1].damaged);
    // A damaged file keeps its size on disk but has a start time of 0.
    EXPECT_EQ(cut.info.fileSize, std::filesystem::file_size(card / "FILE0001.MOV"));
    EXPECT_EQ(cut.info.startTime, 0);
    EXPECT_EQ(library.Files()[3].lockFlags, LOCK_M);
    ASSERT_EQ(views.fileList.rows.size(), 4u);
    EXPECT_FALSE(views.fileList.rows[1].damaged);
    EXPECT_TRUE(views.fileList.rows[2].damaged);
    EXPECT_EQ(views.fileList.rows[2].size, cut.info.fileSize);
    EXPECT_EQ(views.fileList.rows[3].group, 2);
    // Nothing to play: no telemetry opens.
    EXPECT_EQ(library.OpenTelemetry(2), 0);

    // Chosen on its own, whatever its name, it is listed damaged too.
    ASSERT_EQ(library.Load(card.Path(), "FILE0001.MOV"), 1);
    ASSERT_EQ(library.Files().size(), 1u);
    EXPECT_TRUE(library.Files()[0].damaged);
}

TEST_F(LibraryLoad, ReloadReplacesEverythingAndClearsTheCurves)
{
    WriteRecording(card / "FILE0001.MOV");
    WriteRecording(card / "FILE0002.MOV", {.date = At(12, 0, 0)});
    library.Load(card.Path(), "");
    library.SelectFile(1);
    views.curve.calls.clear();

    library.Load(card.Path(), "FILE0001.MOV");

    EXPECT_EQ(library.Files().size(), 1u);
    // A reload drops the selection to -1 and clears the highlighted rows.
    EXPECT_EQ(library.CurrentFile(), -1);
    EXPECT_EQ(views.fileList.rows.size(), 1u);
    EXPECT_TRUE(views.fileList.highlighted.empty());
    // The curve is cleared and then invalidated, in that order.
    EXPECT_EQ(views.curve.calls, (std::vector<std::string>{"ClearSamples", "Invalidate"}));
}
