#include "RunCli.h"

#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace fixtures;

namespace {

const std::string kEnvironment = "TZ=Asia/Taipei XDG_CONFIG_HOME=/nonexistent";
const std::string kReplacement = "\xEF\xBF\xBD";

// Whether a strict JSON parser accepts each line of `text` as one document;
// raw bytes that are no UTF-8 make it refuse. One parser run for all lines,
// since it takes seconds to start on a busy machine.
bool IsStrictJsonLines(const std::string& text)
{
#ifdef TAVREL_PYTHON3
    std::FILE* pipe = ::popen("'" TAVREL_PYTHON3 "' -c 'import json,sys\n"
                              "for line in sys.stdin.buffer: json.loads(line)'",
                              "w");
    if (!pipe)
        return false;
    std::fwrite(text.data(), 1, text.size(), pipe);
    return ::pclose(pipe) == 0;
#else
    (void)text;
    return true;
#endif
}

// A recording in a folder whose name is Latin-1, as an old card reader may
// have written it: it passes 25 N 121.5 E and brakes hard at 20 s.
class JsonOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef TAVREL_PYTHON3
        GTEST_SKIP() << "python3 is missing (scripts/setup installs it)";
#endif
        std::filesystem::create_directory(card / folder);
        std::vector<GpsSample> gps;
        for (int i = 0; i < 60; ++i)
            gps.push_back(FixAtDegrees(25.0 + (i - 30) / 10000.0, 121.5, 36));
        std::vector<GSensorSample> gsensor(600, GSensorSample{0, 0, 90});
        for (int k = 0; k < 5; ++k)
            gsensor[static_cast<std::size_t>(200 + k)].y = -50;
        WriteRecording(card / (folder + "/FILE0001.MOV"),
                       {.date = At(10, 0, 0), .gps = gps, .gsensor = gsensor, .gsensorRate = 10});
    }

    const std::string folder = "Fahrt\xE4";
    TempFolder card;
};

TEST_F(JsonOutput, NamesThatAreNoUtf8StillMakeValidJson)
{
    const std::vector<std::vector<std::string>> commands = {
        {"scan", card.Path(), "--json"},
        {"probe", card / (folder + "/FILE0001.MOV")},
        {"near", "25.0", "121.5", card.Path(), "--json"},
        {"events", card.Path(), "--json"},
    };
    std::string lines;
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const CliResult r = RunCli(args, kEnvironment);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("Fahrt" + kReplacement + "/"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
        lines += r.out;
    }
    EXPECT_TRUE(IsStrictJsonLines(lines)) << lines;
}

} // namespace
