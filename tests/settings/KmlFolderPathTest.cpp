/*
 * Checks that CIniSettings::KmlFolderPath returns ZEL/KML/ below the documents folder and creates
 * it on disk. The documents folder comes from an absolute XDG_DOCUMENTS_DIR, or else from
 * Documents below HOME. When no usable writable folder is found, the method must return nullopt
 * and create nothing. Both variables are set through ScopedEnv objects that last for one loop
 * pass.
 */
#include "settings/CIniSettings.h"

#include "ScopedEnv.h"
#include "support/TextFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


namespace {

TEST(SettingsKmlFolder, CreatesTheFolderBelowTheDocumentsFolder)
{
    fixtures::TempFolder temp;
    const std::string root = temp.Path();
    // Only docs is made here, so the HOME cases show that KmlFolderPath makes the missing
    // Documents folder itself.
    std::filesystem::create_directory(temp / "docs");

    struct Case {
        const char* what;
        std::optional<std::string> xdgDocuments;
        std::optional<std::string> home;
        std::string expected;
    };
    // In the second row HOME is unset, so the XDG value alone gives the path. In the last row the
    // relative "docs" is passed over for HOME/Documents.
    const Case cases[] = {
        {"documents folder from XDG", root + "/docs", root, root + "/docs/ZEL/KML/"},
        {"trailing separator not doubled", root + "/docs/", std::nullopt, root + "/docs/ZEL/KML/"},
        {"Documents below HOME, made when missing", std::nullopt, root, root + "/Documents/ZEL/KML/"},
        {"relative XDG value ignored", "docs", root, root + "/Documents/ZEL/KML/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv xdg("XDG_DOCUMENTS_DIR", c.xdgDocuments);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(CIniSettings::KmlFolderPath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        // The second call finds the folder made by the first.
        EXPECT_EQ(CIniSettings::KmlFolderPath(), c.expected);
    }
}

TEST(SettingsKmlFolder, FailsWithoutWritingAnywhereElse)
{
    fixtures::TempFolder temp;
    const std::string root = temp.Path();
    // plainfile stands where a documents folder is expected, and blocked/ZEL is a file, so no ZEL
    // folder can be made below blocked.
    WriteText(temp / "plainfile", "x");
    std::filesystem::create_directory(temp / "blocked");
    WriteText(temp / "blocked/ZEL", "x");

    struct Case {
        const char* what;
        std::optional<std::string> xdgDocuments;
        std::optional<std::string> home;
    };
    // HOME is unset in every case, so falling back to HOME/Documents cannot rescue any case.
    const Case cases[] = {
        {"no documents folder known", std::nullopt, std::nullopt},
        {"only a relative documents folder", "docs", std::nullopt},
        {"documents folder is a file", root + "/plainfile", std::nullopt},
        {"a file where ZEL should be", root + "/blocked", std::nullopt},
        {"documents folder cannot be written, even by root", "/proc", std::nullopt},
    };
    // The relative "docs" must not be resolved against the working directory, so nothing named ZEL
    // or docs may appear there.
    const auto here = std::filesystem::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv xdg("XDG_DOCUMENTS_DIR", c.xdgDocuments);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(CIniSettings::KmlFolderPath(), std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(here / "ZEL"));
        EXPECT_FALSE(std::filesystem::exists(here / "docs"));
    }
}

} // namespace
