#include "RunCli.h"

#include "support/CFuseMount.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Every file below `folder`, as paths relative to it.
std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// DCIM/FILE0001.MOV with its rear camera's DCIM/FILE000R.MOV and
// DCIM/FILE0002.MOV make an unlocked group; the camera-locked, read-only
// ABCG0003.MOV at the top makes a locked one; NOTE.MOV is no recording.
class SaveCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(card / "DCIM");
        WriteRecording(card / "DCIM/FILE0001.MOV", {.date = At(10, 0, 0)});
        WriteRecording(card / "DCIM/FILE000R.MOV", {.date = At(10, 0, 0), .width = 640, .height = 360});
        WriteRecording(card / "DCIM/FILE0002.MOV", {.date = At(10, 1, 0), .durationMs = 45000});
        WriteRecording(card / "ABCG0003.MOV", {.date = At(11, 0, 0), .width = 1280, .height = 720});
        fs::permissions(card / "ABCG0003.MOV", fs::perms::owner_write, fs::perm_options::remove);
        WriteRecording(card / "NOTE.MOV");
    }

    TempFolder card;
    TempFolder target;
};

} // namespace

TEST_F(SaveCommand, CopiesEveryRecordingWithItsPartnerAndFolders)
{
    const CliResult r = RunCli({"save", card.Path(), target.Path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "4 copied, 0 kept, 0 failed\n");
    EXPECT_EQ(FilesBelow(target.Path()),
              (std::set<std::string>{"ABCG0003.MOV", "DCIM/FILE0001.MOV", "DCIM/FILE000R.MOV", "DCIM/FILE0002.MOV"}));
    for (const char* name : {"ABCG0003.MOV", "DCIM/FILE000R.MOV"})
        EXPECT_EQ(ReadText(target / name), ReadText(card / name)) << name;
}

TEST_F(SaveCommand, LockedOnlyKeepsOrReplacesWhatIsThere)
{
    WriteFile(target / "ABCG0003.MOV", Bytes{'o', 'l', 'd'});
    struct Case {
        std::vector<std::string> options;
        std::string summary;
        std::string content;  // of the target file afterwards
    } cases[] = {
        {{"--locked"}, "0 copied, 1 kept, 0 failed\n", "old"},
        {{"--overwrite", "--locked"}, "1 copied, 0 kept, 0 failed\n", ReadText(card / "ABCG0003.MOV")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"save"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {card.Path(), target.Path()});
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 0) << c.summary;
        EXPECT_EQ(r.out, c.summary);
        EXPECT_EQ(ReadText(target / "ABCG0003.MOV"), c.content);
        EXPECT_EQ(FilesBelow(target.Path()), std::set<std::string>{"ABCG0003.MOV"});
    }
}

TEST_F(SaveCommand, OntoAFatStick)
{
    auto stick = CFuseMount::FatImage();
    TAVREL_REQUIRE_FUSE(stick);
    // The read-only recording cannot stay read-only on this FAT mount, which
    // refuses every mode; it is saved all the same.
    const CliResult r = RunCli({"save", card.Path(), stick->Path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "4 copied, 0 kept, 0 failed\n");
    for (const char* name : {"ABCG0003.MOV", "DCIM/FILE0001.MOV", "DCIM/FILE000R.MOV", "DCIM/FILE0002.MOV"})
        EXPECT_EQ(ReadText(stick->Path() + "/" + name), ReadText(card / name)) << name;
}

TEST_F(SaveCommand, AFileThatCannotBeCopiedFailsTheRunButNotTheOthers)
{
    // A file where the DCIM folder must go.
    WriteFile(target / "DCIM", Bytes{'x'});
    const CliResult r = RunCli({"save", card.Path(), target.Path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1 copied, 0 kept, 3 failed\n");
    EXPECT_EQ(ReadText(target / "ABCG0003.MOV"), ReadText(card / "ABCG0003.MOV"));
}

TEST_F(SaveCommand, UsageErrorsCopyNothing)
{
    WriteFile(target / "file", Bytes{'x'});
    const struct {
        std::vector<std::string> args;
    } cases[] = {
        {{"save"}},
        {{"save", card.Path()}},
        {{"save", "--all", card.Path(), target / "out"}},
        {{"save", card / "missing", target / "out"}},
        {{"save", card.Path(), target / "file"}},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(FilesBelow(target.Path()), std::set<std::string>{"file"});
}
