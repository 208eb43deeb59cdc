/*
 * Runs the save command end to end against a temporary card folder built in SetUp, then checks the
 * exit status, the summary line, the messages on standard error and the files that end up in the
 * target. Every test starts from the same card of four recordings and one non-recording and adds
 * files for its own case. Some cases also run against a FAT image mounted through FUSE when one
 * can be mounted. The tests expect status 0 when every file is saved, 1 when some file fails or is
 * not a camera recording, and 2 for usage errors that copy nothing.
 */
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
#include <sys/stat.h>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Every file below `folder`, as paths relative to it.
std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> files;
    // Only regular files are collected, so folders do not count. The iterator throws if folder is
    // missing, which fails the test instead of giving an empty set.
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
        // Only owner write is removed. The FAT test below still expects this file saved, even
        // though that mount keeps no mode.
        fs::permissions(card / "ABCG0003.MOV", fs::perms::owner_write, fs::perm_options::remove);
        // Written with default options. The first test expects it neither copied nor counted, with
        // status 0.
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
    // Counts are per file: the unlocked group's three files plus the locked one make 4.
    EXPECT_EQ(r.out, "4 copied, 0 kept, 0 renamed, 0 failed\n");
    EXPECT_EQ(FilesBelow(target.Path()),
              (std::set<std::string>{"ABCG0003.MOV", "DCIM/FILE0001.MOV", "DCIM/FILE000R.MOV", "DCIM/FILE0002.MOV"}));
    // Comparing bytes for the partner and the read-only file shows they are copied in full, not
    // just created.
    for (const char* name : {"ABCG0003.MOV", "DCIM/FILE000R.MOV"})
        EXPECT_EQ(ReadText(target / name), ReadText(card / name)) << name;
}

TEST_F(SaveCommand, KeepsOnlyTheSameFileAndNeverADifferentOneOfTheSameName)
{
    // After a format the camera numbers from FILE0001 again: the archive's
    // FILE0002.MOV is another recording, and FILE0002-1.MOV is taken too.
    auto stick = CFuseMount::FatImage();
    struct Case {
        std::string label;
        std::string target;
        std::vector<std::string> options;
        std::string out;
        std::string replacedContent;  // of DCIM/FILE0002.MOV afterwards
    };
    std::vector<Case> cases;
    for (const auto& [label, root] : {std::pair<std::string, std::string>{"folder", target.Path()},
                                      {"FAT", stick ? stick->Path() : ""}}) {
        // An empty root means no FAT image was mounted, so only the folder cases run.
        if (root.empty())
            continue;
        // Without options: FILE0001.MOV matches the target's copy and is kept. FILE0002.MOV
        // differs from the target's "older", and FILE0002-1.MOV is taken, so it is saved as
        // FILE0002-2.MOV. FILE000R.MOV and ABCG0003.MOV are copied, giving 2 copied, 1 kept, 1
        // renamed.
        cases.push_back({label, root, {}, "kept " + root + "/DCIM/FILE0001.MOV\nsaved " + card / "DCIM/FILE0002.MOV" +
                                                  " as " + root + "/DCIM/FILE0002-2.MOV\n2 copied, 1 kept, 1 renamed, 0 failed\n",
                         "older"});
        // With --overwrite, the differing FILE0002.MOV replaces the target's copy in place and
        // counts as copied: 3 copied, none renamed, and the target then holds the card's bytes.
        cases.push_back({label + " --overwrite", root, {"--overwrite"},
                         "kept " + root + "/DCIM/FILE0001.MOV\n3 copied, 1 kept, 0 renamed, 0 failed\n",
                         ReadText(card / "DCIM/FILE0002.MOV")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case rebuilds its target, because the plain run and the --overwrite run share a
        // root.
        fs::remove_all(c.target + "/DCIM");
        fs::remove(c.target + "/ABCG0003.MOV");
        fs::create_directory(c.target + "/DCIM");
        WriteText(c.target + "/DCIM/FILE0001.MOV", ReadText(card / "DCIM/FILE0001.MOV"));
        WriteFile(c.target + "/DCIM/FILE0002.MOV", Bytes{'o', 'l', 'd', 'e', 'r'});
        WriteFile(c.target + "/DCIM/FILE0002-1.MOV", Bytes{'o', 't', 'h', 'e', 'r'});
        std::vector<std::string> args = {"save"};
        // Options go between the command name and the two paths.
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {card.Path(), c.target});
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(ReadText(c.target + "/DCIM/FILE0002.MOV"), c.replacedContent);
        EXPECT_EQ(ReadText(c.target + "/DCIM/FILE0002-1.MOV"), "other");
        if (c.options.empty())
            EXPECT_EQ(ReadText(c.target + "/DCIM/FILE0002-2.MOV"), ReadText(card / "DCIM/FILE0002.MOV"));
        else
            EXPECT_FALSE(fs::exists(c.target + "/DCIM/FILE0002-2.MOV"));
    }
}

TEST_F(SaveCommand, LockedOnlySavesTheLockedGroups)
{
    // --locked saves only the read-only ABCG0003.MOV; the three-file unlocked group stays behind.
    const CliResult r = RunCli({"save", "--locked", card.Path(), target.Path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1 copied, 0 kept, 0 renamed, 0 failed\n");
    EXPECT_EQ(FilesBelow(target.Path()), std::set<std::string>{"ABCG0003.MOV"});
}

TEST_F(SaveCommand, RecordingsThatCannotBeParsedAreSavedAndNamed)
{
    // A power cut leaves the last recording without its index; a damaged
    // header makes a file no parser reads.
    WriteFile(card / "DCIM/FILE0004.MOV", MovBytes({Ftyp(), Mdat(4096)}));
    WriteFile(card / "FILE0005.AVI", Bytes{'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0xff, 'A', 'V', 'I', ' ', 'x'});
    const CliRunWithErrors r = RunCliWithErrors({"save", card.Path(), target.Path()});
    // Both unreadable files are still saved, making 6 copied, but naming them on standard error
    // gives status 1 even with 0 failed.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "6 copied, 0 kept, 0 renamed, 0 failed\n");
    for (const char* name : {"DCIM/FILE0004.MOV", "FILE0005.AVI"}) {
        EXPECT_EQ(ReadText(target / name), ReadText(card / name)) << name;
        EXPECT_NE(r.err.find(card / name + ": not a camera recording"), std::string::npos) << r.err;
    }
}

TEST_F(SaveCommand, ATargetInsideTheSourceIsNotSavedIntoItself)
{
    WriteFile(card / "FILE0004.MOV", MovBytes({Ftyp(), Mdat(64)}));
    // The target lies inside the card folder and does not exist yet, so the first run creates it.
    const std::string backup = card / "backup";
    const std::set<std::string> saved = {"ABCG0003.MOV", "DCIM/FILE0001.MOV", "DCIM/FILE000R.MOV", "DCIM/FILE0002.MOV",
                                         "FILE0004.MOV"};
    // FILE0004.MOV is reported as not a camera recording, so the first run ends with 1 but still
    // saves all five files.
    EXPECT_EQ(RunCli({"save", card.Path(), backup}).status, 1);
    EXPECT_EQ(FilesBelow(backup), saved);
    // The trailing slash names the same source in another spelling. Everything is already in
    // backup, so all five files now count as kept.
    const CliRunWithErrors again = RunCliWithErrors({"save", card.Path() + "/", backup});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(FilesBelow(backup), saved);
    // ends_with is used because per-file "kept" lines come before the summary.
    EXPECT_TRUE(again.out.ends_with("\n0 copied, 5 kept, 0 renamed, 0 failed\n")) << again.out;
    // The archive is not scanned: only the card's damaged recording is named.
    EXPECT_EQ(again.err, "tavrel-cli: " + card / "FILE0004.MOV" + ": not a camera recording\n");
}

TEST_F(SaveCommand, OntoAFatStick)
{
    auto stick = CFuseMount::FatImage();
    TAVREL_REQUIRE_FUSE(stick);
    // The read-only recording cannot stay read-only on this FAT mount, which
    // refuses every mode; it is saved all the same.
    const CliResult r = RunCli({"save", card.Path(), stick->Path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "4 copied, 0 kept, 0 renamed, 0 failed\n");
    for (const char* name : {"ABCG0003.MOV", "DCIM/FILE0001.MOV", "DCIM/FILE000R.MOV", "DCIM/FILE0002.MOV"})
        EXPECT_EQ(ReadText(stick->Path() + "/" + name), ReadText(card / name)) << name;
}

TEST_F(SaveCommand, AFileThatCannotBeCopiedFailsTheRunButNotTheOthers)
{
    // A file where the DCIM folder must go.
    WriteFile(target / "DCIM", Bytes{'x'});
    // A plain file named DCIM makes every file bound for DCIM fail: three failed, and only
    // ABCG0003.MOV at the top is copied.
    const CliRunWithErrors r = RunCliWithErrors({"save", card.Path(), target.Path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1 copied, 0 kept, 0 renamed, 3 failed\n");
    EXPECT_EQ(ReadText(target / "ABCG0003.MOV"), ReadText(card / "ABCG0003.MOV"));
    // The message ends with the system's error text for the path that cannot hold a folder.
    EXPECT_NE(r.err.find("cannot copy " + card / "DCIM/FILE0001.MOV" + ": Not a directory\n"), std::string::npos)
        << r.err;
}

TEST_F(SaveCommand, ASingleNonRecordingFailsTheRun)
{
    // A named pipe and a symbolic link to a device each serve as the whole source of a run, and
    // both are rejected as not regular files.
    ASSERT_EQ(::mkfifo((card / "FILE0009.MOV").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", card / "FILE0010.MOV");
    for (const char* name : {"FILE0009.MOV", "FILE0010.MOV"}) {
        const CliRunWithErrors r = RunCliWithErrors({"save", card / name, target.Path()});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.err.find(card / name + ": not a regular file"), std::string::npos) << r.err;
    }
    // Neither run leaves anything in the target.
    EXPECT_TRUE(FilesBelow(target.Path()).empty());
}

TEST_F(SaveCommand, UsageErrorsCopyNothing)
{
    // This file lets the last case name a file as the target.
    WriteFile(target / "file", Bytes{'x'});
    // The cases cover missing paths, an unknown option, a missing source and a target that is a
    // file. Each must end with status 2 and no output.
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
        // The last argument labels the failing case.
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_EQ(r.out, "");
    }
    // The target still holds only the file put there, so no case created out.
    EXPECT_EQ(FilesBelow(target.Path()), std::set<std::string>{"file"});
}
