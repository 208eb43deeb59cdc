/*
 * Runs the export command line against a fresh ExportCard and output folder per test and checks
 * its exit status, the file list it prints, and clip lengths. Listed builds the expected printout
 * for a base name. The cases cover three ways of naming one range, an event's window with the
 * default folder, refusal to replace existing output, and usage errors that write nothing.
 */
#include "ExportCard.h"

#include "cli/RunCli.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::string Listed(const fs::path& folder, const std::string& base)
{
    std::string out;
    // One full path per line, in the order the command prints them.
    for (const char* suffix : {"-front.mp4", "-rear.mov", ".gpx", ".csv", ".sha256"})
        out += (folder / (base + suffix)).string() + "\n";
    return out;
}

class ExportCommandTest : public testing::Test {
protected:
    ExportCard card;
    fixtures::TempFolder out;
};

struct PathAndRange {
    const char* name;
    int recording;  // -1: the card
    const char* from;
    const char* to;
};

class ExportCommandRangeTest : public ExportCommandTest, public testing::WithParamInterface<PathAndRange> {};

// Seconds and clock times name the same range; a recording names its group.
TEST_P(ExportCommandRangeTest, WritesTheClipsTrackAndManifestOfTheRange)
{
    const PathAndRange c = GetParam();
    // Recording 2's file names the same group, so "3.5" is still measured from 10:00:00.
    const std::string path = c.recording < 0 ? card.Root() : card.FrontPath(c.recording);
    const CliRunWithErrors run = RunCliWithErrors({"export", path, "--from", c.from, "--to", c.to, "-o", out.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The range starts in second 10:00:03 for each of the three cases.
    EXPECT_EQ(run.out, Listed(out.Path(), "2012-05-06_10-00-03"));
    // The clock-time case's 3 s clip (key frame at 3 s to 6 s) also lies within the 2.35 to 3.65 s
    // allowed here.
    ExpectClipLength(out / "2012-05-06_10-00-03-front.mp4", 3500, 6000);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ExportCommandRangeTest,
                         testing::Values(PathAndRange{"SecondsOnTheCard", -1, "3.5", "6"},
                                         PathAndRange{"ClockTimesOnTheCard", -1, "10:00:03", "10:00:06"},
                                         PathAndRange{"SecondsOfARecordingsGroup", 2, "3.5", "6"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ExportCommandTest, EventTakesItsWindowAndDefaultFolderIsBelowVideos)
{
    const std::string videos = out / "Videos";
    const CliRunWithErrors run =
        RunCliWithErrors({"export", card.Root(), "--event", "1"}, "XDG_VIDEOS_DIR='" + videos + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    // 20 s before the knock at 6 s reaches back to the start, 40 s after it past the end.
    const fs::path folder = fs::path(videos) / "Tavrel" / "2012-05-06_10-00-00";
    EXPECT_EQ(run.out, Listed(folder, "2012-05-06_10-00-00"));
    // The group is 3 x 4000 ms, so the window is cut to 0..12000.
    ExpectClipLength(folder / "2012-05-06_10-00-00-rear.mov", 0, 12000);
}

TEST_F(ExportCommandTest, ExistingOutputIsReplacedOnlyWithOverwrite)
{
    const std::vector<std::string> args = {"export", card.Root(), "--from", "0", "--to", "2", "-o", out.Path()};
    ASSERT_EQ(RunCli(args).status, 0);
    const fs::path csv = out / "2012-05-06_10-00-00.csv";
    // Content of the user's own in one of the outputs, which a refused run must leave alone.
    WriteText(csv, "mine");
    const CliRunWithErrors refused = RunCliWithErrors(args);
    // Status 1, unlike the usage errors' 2.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("exists already"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("removed"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadText(csv), "mine");

    std::vector<std::string> overwrite = args;
    overwrite.push_back("--overwrite");
    EXPECT_EQ(RunCli(overwrite).status, 0);
    EXPECT_NE(ReadText(csv), "mine");
}

TEST_F(ExportCommandTest, WrongArgumentsAreUsageErrors)
{
    const std::string root = card.Root();
    // No --to; an unparsable --to; an unknown --compose value; no path; a path that does not
    // exist.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", root, "--from", "3"},
             {"export", root, "--from", "3", "--to", "soon", "-o", out.Path()},
             {"export", root, "--from", "3", "--to", "5", "--compose", "mosaic"},
             {"export", "--from", "3", "--to", "5"},
             {"export", out / "nothing-here", "--from", "3", "--to", "5"}}) {
        SCOPED_TRACE(args.size());
        EXPECT_EQ(RunCliWithErrors(args).status, 2);
    }
    // No case writes anything.
    EXPECT_TRUE(fs::is_empty(out.Path()));
}

} // namespace
