/*
 * Runs the tavrel-cli binary through RunCli and RunCliWithErrors and checks its behaviour at the
 * edges of the command line: help and version output, inputs that are folders, pipes, unreadable
 * files or no recordings, and outputs that are standard output, links, FIFOs, a full device or a
 * missing folder. Each test builds its own files in a TempFolder, mostly with WriteRecording. Runs
 * are judged by exit status, standard output and, where captured, standard error. The second
 * argument of RunCli is put before the command, so it can set the environment, wrap the run in a
 * command such as setpriv or timeout, or redirect output.
 */
#include "RunCli.h"

#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace fixtures;

namespace {

TEST(CommandLine, VersionAndHelpGoToStandardOutput)
{
    const CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version line starts with the program name and ends with a newline.
    EXPECT_TRUE(version.out.starts_with("tavrel-cli ") && version.out.ends_with("\n")) << version.out;

    const CliResult overview = RunCli({"--help"});
    EXPECT_EQ(overview.status, 0);
    // The general help text must mention the success exit status.
    EXPECT_NE(overview.out.find("exit status: 0 "), std::string::npos) << overview.out;

    for (const char* command : {"probe", "track", "scan", "kml", "gpx", "save"}) {
        // Help wins over whatever else is on the line, even a path that is not there.
        const CliResult help = RunCli({command, "/no/such/file", "--help"});
        // Status 0 and usage text even though the path does not exist.
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_TRUE(help.out.starts_with(std::string("usage: tavrel-cli ") + command + ' ')) << help.out;
        EXPECT_NE(help.out.find("exit status: 0 "), std::string::npos) << help.out;
    }
}

TEST(CommandLine, ProbeOfAFolderOrAPipeIsAFailedInput)
{
    TempFolder card;
    // A real recording is given with each odd input so that the run also has a good file.
    WriteRecording(card / "FILE0001.MOV");
    // A pipe named like a recording would block a reader that opened it.
    ASSERT_EQ(::mkfifo((card / "FILE0002.MOV").c_str(), 0600), 0);
    // The folder and the FIFO are tried in turn, each placed before the good recording.
    for (const std::string& odd : {card.Path(), card / "FILE0002.MOV"}) {
        const CliResult r = RunCli({"probe", odd, card / "FILE0001.MOV"});
        // Status 1 although the good file is probed: one failed input fails the whole run.
        EXPECT_EQ(r.status, 1) << odd;
        // The recording is still probed; the odd input gets no line.
        EXPECT_EQ(r.out.find(odd + "\","), std::string::npos) << r.out;
        // The good recording still gets its line with result 0.
        EXPECT_NE(r.out.find("FILE0001.MOV\",\"result\":0,"), std::string::npos) << r.out;
    }
}

TEST(CommandLine, ProbeTellsASystemErrorFromANonRecording)
{
    TempFolder card;
    WriteRecording(card / "FILE0001.MOV");
    WriteFile(card / "FILE0002.MOV", Bytes{'x'});
    // The folder stays searchable by others so the open reaches the file, and mode 0 on the file
    // makes that open fail with permission denied.
    ASSERT_EQ(::chmod(card.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((card / "FILE0001.MOV").c_str(), 0), 0);
    // The superuser reads every file: the run is then another user's.
    const std::string asOtherUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    const CliRunWithErrors r = RunCliWithErrors({"probe", card / "FILE0001.MOV", card / "FILE0002.MOV"}, asOtherUser);
    EXPECT_EQ(r.status, 1);
    // A system error is reported with the system's message, while the one-byte file gets the
    // parser's wording instead.
    EXPECT_NE(r.err.find(card / "FILE0001.MOV" + ": Permission denied\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(card / "FILE0002.MOV" + ": not a camera recording\n"), std::string::npos) << r.err;
}

TEST(CommandLine, DashWritesTheTrackToStandardOutput)
{
    TempFolder card;
    TempFolder out;
    // One GPS fix at 36 km/h heading 90, enough to give the track something to write.
    WriteRecording(card / "FILE0001.MOV", {.gps = {Fix(2503.5, 12130.0, 36, 90)}});
    for (const char* command : {"kml", "gpx"}) {
        // A reference copy is first written to a named file, then compared with what "-o -"
        // prints.
        const CliResult toFile = RunCli({command, card / "FILE0001.MOV", "-o", out / "track"}, "TZ=UTC");
        ASSERT_EQ(toFile.status, 0) << command;
        const CliResult toStdout = RunCli({command, card / "FILE0001.MOV", "-o", "-"}, "TZ=UTC");
        EXPECT_EQ(toStdout.status, 0) << command;
        EXPECT_EQ(toStdout.out, ReadText(out / "track")) << command;
        // "-" means standard output and must never become a file of that name in the working
        // folder.
        EXPECT_FALSE(std::filesystem::exists("-"));
    }
}

TEST(CommandLine, OutputThatCannotBeWrittenFailsTheRun)
{
    TempFolder card;
    WriteRecording(card / "FILE0001.MOV", {.gps = {Fix(2503.5, 12130.0, 36, 90)}});
    // Redirecting standard output to /dev/full makes every write fail; the run must notice and end
    // with status 1.
    EXPECT_EQ(RunCli({"gpx", card / "FILE0001.MOV"}, "exec >/dev/full;").status, 1);
    // The same command without the redirection succeeds, so the failure above comes only from the
    // output.
    EXPECT_EQ(RunCli({"gpx", card / "FILE0001.MOV"}).status, 0);
}

TEST(CommandLine, OutputThatIsNoRegularFileIsWrittenThrough)
{
    TempFolder card;
    TempFolder out;
    WriteRecording(card / "FILE0001.MOV", {.gps = {Fix(2503.5, 12130.0, 36, 90)}});
    for (const char* command : {"kml", "gpx"}) {
        SCOPED_TRACE(command);
        // The document as printed to standard output, used to check both targets below.
        const std::string document = RunCli({command, card / "FILE0001.MOV", "-o", "-"}, "TZ=UTC").out;
        ASSERT_NE(document, "");

        // A link keeps pointing where it did; the file it names gets the track.
        WriteFile(out / "kept.txt", Bytes{'o', 'l', 'd', 'e', 'r', ' ', 't', 'e', 'x', 't', ' ', 'h', 'e', 'r', 'e'});
        // Removes the link from the previous command's iteration, since create_symlink fails on an
        // existing path.
        std::filesystem::remove(out / "link");
        std::filesystem::create_symlink(out / "kept.txt", out / "link");
        // Writing through the link must succeed, leave the link in place and replace the older
        // text in the file it names.
        EXPECT_EQ(RunCli({command, card / "FILE0001.MOV", "-o", out / "link"}, "TZ=UTC").status, 0);
        EXPECT_TRUE(std::filesystem::is_symlink(out / "link"));
        EXPECT_EQ(ReadText(out / "kept.txt"), document);

        // A FIFO stays a FIFO and its reader gets the track; a reader that
        // never gets a writer gives up.
        std::filesystem::remove(out / "fifo");
        // Removes any FIFO from the previous iteration, since mkfifo fails on an existing path.
        ASSERT_EQ(::mkfifo((out / "fifo").c_str(), 0600), 0);
        // The prefix starts cat in the background on the FIFO, so the track it reads lands in the
        // same captured standard output; timeout 10 ends cat if no writer ever opens the FIFO.
        const CliResult viaFifo =
            RunCli({command, card / "FILE0001.MOV", "-o", out / "fifo"}, "timeout 10 cat '" + out / "fifo" + "' & TZ=UTC");
        EXPECT_EQ(viaFifo.status, 0);
        // find rather than equality, since cat's copy is mixed into the run's own standard output.
        EXPECT_NE(viaFifo.out.find(document), std::string::npos);
        // The FIFO must still be a FIFO afterwards, not replaced by a regular file.
        EXPECT_EQ(std::filesystem::status(out / "fifo").type(), std::filesystem::file_type::fifo);
    }
}

TEST(CommandLine, AnOutputThatCannotBeWrittenIsToldWhy)
{
    TempFolder card;
    WriteRecording(card / "FILE0001.MOV", {.gps = {Fix(2503.5, 12130.0, 36, 90)}});
    // The parent folder does not exist, so the message names the path and the system's reason.
    const CliRunWithErrors r = RunCliWithErrors({"gpx", card / "FILE0001.MOV", "-o", card / "missing/track.gpx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write " + card / "missing/track.gpx" + ": No such file or directory"),
              std::string::npos)
        << r.err;
}

} // namespace
