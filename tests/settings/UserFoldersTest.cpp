/*
 * Tests the user-folder lookups. DocumentsFolder and VideosFolder take an absolute environment
 * variable first, then the last assignment of their key in user-dirs.dirs below the config home,
 * then a default name below HOME. KmlFolderPath follows that documents folder. SettingsFilePath
 * prefers a Zel.ini file beside the program over Tavrel/Zel.ini in the config home. HOME,
 * XDG_CONFIG_HOME and the folder variable are set through ScopedEnv objects that last for one loop
 * pass or one test.
 */
#include "settings/CIniSettings.h"
#include "settings/UserFolders.h"

#include "ScopedEnv.h"
#include "support/TextFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using std::filesystem::path;

TEST(UserFolders, DocumentsFolderAsTheDesktopToolsFindIt)
{
    fixtures::TempFolder temp;
    const std::string home = temp / "home";
    // XDG_CONFIG_HOME is unset in every case below, so the file is read from HOME/.config.
    std::filesystem::create_directories(home + "/.config");

    struct Case {
        const char* what;
        std::optional<std::string> xdgDocuments;
        std::optional<std::string> userDirs;  // content of ~/.config/user-dirs.dirs
        std::optional<path> expected;
    };
    // In the relative-last case the earlier /data/docs is not used. The last assignment, Docs,
    // wins, and because it is relative the result falls back to HOME/Documents.
    const Case cases[] = {
        {"localised name below HOME",
         std::nullopt,
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
         path(home) / "Dokumente"},
        {"absolute value, escaped quote", std::nullopt, "XDG_DOCUMENTS_DIR=\"/data/My \\\"Docs\\\"\"\n",
         path("/data/My \"Docs\"")},
        {"the last assignment wins", std::nullopt,
         "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n", path(home) / "Documenti"},
        {"environment before the file", "/elsewhere", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", path("/elsewhere")},
        {"unquoted, with a comment", std::nullopt, "XDG_DOCUMENTS_DIR=$HOME/Dokumente # moved\n",
         path(home) / "Dokumente"},
        {"a relative value last, and other variables ignored", std::nullopt,
         "XDG_DOCUMENTS_DIR=\"/data/docs\"\nXDG_DOCUMENTS_DIR=\"Docs\"\nXDG_DOCUMENTS_DIR_OLD=\"/x\"\n",
         path(home) / "Documents"},
        {"no file", std::nullopt, std::nullopt, path(home) / "Documents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed before each case, so the no-file case cannot see the previous case's
        // file. Removing a file that is not there is not an error.
        std::filesystem::remove(home + "/.config/user-dirs.dirs");
        if (c.userDirs)
            WriteText(home + "/.config/user-dirs.dirs", *c.userDirs);
        const ScopedEnv homeEnv("HOME", home);
        const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
        const ScopedEnv documents("XDG_DOCUMENTS_DIR", c.xdgDocuments);
        EXPECT_EQ(DocumentsFolder(), c.expected);
    }
}

// The videos folder is found the same way, by its own key.
TEST(UserFolders, VideosFolderByItsOwnKey)
{
    fixtures::TempFolder temp;
    const std::string config = temp / "config";
    std::filesystem::create_directory(config);
    const ScopedEnv home("HOME", temp.Path());
    const ScopedEnv configHome("XDG_CONFIG_HOME", config);
    const ScopedEnv videos("XDG_VIDEOS_DIR", std::nullopt);
    // With no user-dirs file the default is Videos below HOME. The file written next supplies
    // Filme, and the variable set last overrides the file.
    EXPECT_EQ(VideosFolder(), path(temp / "Videos"));
    WriteText(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    EXPECT_EQ(VideosFolder(), path(temp / "Filme"));
    const ScopedEnv set("XDG_VIDEOS_DIR", "/media/films");
    EXPECT_EQ(VideosFolder(), path("/media/films"));
}

TEST(UserFolders, KmlFolderFollowsALocalisedDocumentsFolder)
{
    fixtures::TempFolder temp;
    const std::string config = temp / "config";
    std::filesystem::create_directory(config);
    WriteText(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
    const ScopedEnv home("HOME", temp.Path());
    const ScopedEnv configHome("XDG_CONFIG_HOME", config);
    const ScopedEnv documents("XDG_DOCUMENTS_DIR", std::nullopt);
    // The KML path follows the localised Documentos folder, and no Documents folder is made beside
    // it.
    EXPECT_EQ(CIniSettings::KmlFolderPath(), temp / "Documentos/ZEL/KML/");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Documentos/ZEL/KML"));
    EXPECT_FALSE(std::filesystem::exists(temp / "Documents"));
}

TEST(UserFolders, SettingsFileBesideTheProgramElseInTheConfigHome)
{
    fixtures::TempFolder temp;
    const path portable = temp / "stick";
    const path installed = temp / "bin";
    std::filesystem::create_directories(portable);
    // installed/Zel.ini is a directory, so the program folder is passed over as if it held no
    // settings file.
    std::filesystem::create_directories(installed / "Zel.ini");  // a folder of that name is no settings file
    WriteText(portable / "Zel.ini", "[UI]\n");

    struct Case {
        const char* what;
        path program;
        std::optional<std::string> configHome;
        std::optional<std::string> home;
        std::optional<path> expected;
    };
    // The relative XDG_CONFIG_HOME "config" is ignored in favour of HOME/.config. With neither
    // variable set, no path is returned.
    const Case cases[] = {
        {"portable file wins", portable, temp / "config", temp.Path(), portable / "Zel.ini"},
        {"config home", installed, temp / "config", temp.Path(), path(temp / "config/Tavrel/Zel.ini")},
        {"default config home", installed, std::nullopt, temp.Path(), path(temp / ".config/Tavrel/Zel.ini")},
        {"relative config home ignored", installed, "config", temp.Path(), path(temp / ".config/Tavrel/Zel.ini")},
        {"no place known", installed, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsFilePath(c.program), c.expected);
    }
}

} // namespace
