#include "settings/UserDirsLine.h"

#include "ScopedEnv.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

// What `xdg-user-dir DOCUMENTS` prints for a user-dirs file holding `line`,
// without the line feed.
std::string ScriptAnswer([[maybe_unused]] const std::string& configHome, [[maybe_unused]] const std::string& line)
{
#ifdef TAVREL_XDG_USER_DIR
    WriteText(configHome + "/user-dirs.dirs", line + "\n");
    std::FILE* pipe = ::popen("'" TAVREL_XDG_USER_DIR "' DOCUMENTS 2>/dev/null", "r");
    std::string out;
    std::array<char, 512> buf{};
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    ::pclose(pipe);
    if (out.ends_with('\n'))
        out.pop_back();
    return out;
#else
    return {};
#endif
}

// The desktop's tools source the file as shell; these lines must mean what
// they mean to the shell. xdg-user-dir itself then runs its answer through
// `eval echo` once more, which strips quotes and expands a second time: the
// rows it changes that way are not compared with it.
TEST(UserDirsLine, ReadAsTheShellReadsIt)
{
    fixtures::TempFolder temp;
    const std::string home = temp / "home";
    const std::string config = temp / "config";
    std::filesystem::create_directories(config);
    const ScopedEnv homeEnv("HOME", home);
    const ScopedEnv configEnv("XDG_CONFIG_HOME", config);
    const ScopedEnv docsRoot("DOCS_ROOT", "/srv/docs");
    const ScopedEnv unset("HOMEX", std::nullopt);

    struct Row {
        const char* line;
        std::optional<std::string> expected;
        bool scriptAgrees = true;
    };
    const Row rows[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=$HOME/Dokumente", home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"   # moved there", home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=$HOME/Dokumente#2", home + "/Dokumente#2"},
        {"\t export XDG_DOCUMENTS_DIR=${HOME}/Docs", home + "/Docs"},
        {"XDG_DOCUMENTS_DIR=/data/My\\ Docs", "/data/My Docs"},
        {"XDG_DOCUMENTS_DIR=\"/data/My Docs\"", "/data/My Docs"},
        {"XDG_DOCUMENTS_DIR=${DOCS_ROOT}/mine", "/srv/docs/mine"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/Docs\"", "/Docs"},
        {"XDG_DOCUMENTS_DIR=/data/docs; XDG_MUSIC_DIR=/data/music", "/data/docs"},
        {"XDG_DOCUMENTS_DIR=Docs", "Docs"},
        {"XDG_DOCUMENTS_DIR=/cost$", "/cost$"},
        {"XDG_DOCUMENTS_DIR='/data/$HOME'", "/data/$HOME", false},
        {"XDG_DOCUMENTS_DIR=\"/data/My \\\"Docs\\\"\"", "/data/My \"Docs\"", false},
        // Not assignments of this variable, or nothing the file may hold.
        {"# XDG_DOCUMENTS_DIR=/data/docs", std::nullopt},
        {"XDG_DOCUMENTS_DIR_OLD=/data/docs", std::nullopt},
        {"XDG_DOCUMENTS_DIR=/data/docs /bin/true", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"/data/docs", std::nullopt, false},
        {"XDG_DOCUMENTS_DIR=\"$(echo /data/docs)\"", std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(UserDirsAssignment(row.line, "XDG_DOCUMENTS_DIR"), row.expected);
#ifdef TAVREL_XDG_USER_DIR
        if (row.scriptAgrees) {
            EXPECT_EQ(ScriptAnswer(config, row.line), row.expected.value_or(home));
        }
#endif
    }
}

} // namespace
