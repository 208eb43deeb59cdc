/*
 * Checks WalkFolder's visiting order, the data it reports per file and its outcome for a missing
 * folder, a tree deeper than it goes and a stop request, plus CreateFolderTree's return values.
 * Visit records each entry as relative path and name, with "/" after folders.
 */
#include "support/TempFolder.h"
#include "support/ByteWriter.h"

#include "fs/CreateFolderTree.h"
#include "fs/WalkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

std::vector<std::string> Visit(const std::string& root, WalkOutcome* outcome = nullptr)
{
    std::vector<std::string> seen;
    const WalkOutcome result = WalkFolder(root, [&](const WalkEntry& e) {
        // E.g. "A/B/" for folder B inside A, "A/B/file.MOV" for a file in it.
        seen.push_back(e.relativePath + e.name + (e.isFolder ? "/" : ""));
    });
    if (outcome)
        *outcome = result;
    return seen;
}

} // namespace

TEST(WalkFolder, DepthFirstSkippingHiddenEntries)
{
    TempFolder root;
    CreateFolderTree(root / "A/B");
    CreateFolderTree(root / ".H/I");
    WriteFile(root / "A/B/file.MOV", {1});
    WriteFile(root / "A/z.MOV", {1});
    WriteFile(root / ".H/I/x.MOV", {1});
    WriteFile(root / ".hidden.MOV", {1});
    WriteFile(root / "top.MOV", {1, 2, 3});

    WalkOutcome outcome{};
    // Folders come before their contents, and everything under .H and .hidden.MOV is left out.
    const std::vector<std::string> expected = {"A/", "A/B/", "A/B/file.MOV", "A/z.MOV", "top.MOV"};
    EXPECT_EQ(Visit(root.Path(), &outcome), expected);
    EXPECT_EQ(outcome, WalkOutcome::Completed);
    // A root given with its trailing separator walks the same.
    EXPECT_EQ(Visit(root.Path() + "/"), expected);
}

TEST(WalkFolder, ReportsWhatItKnowsOfEachFile)
{
    TempFolder root;
    WriteFile(root / "ro.MOV", {1, 2, 3});
    // Removing owner write is what readOnly reports.
    std::filesystem::permissions(root / "ro.MOV", std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    bool readOnly = false;
    std::uint64_t size = 0;
    std::string seenRoot;
    WalkFolder(root.Path(), [&](const WalkEntry& e) {
        // With one file the last call's values are that file's.
        readOnly = e.Data()->readOnly;
        size = e.Data()->size;
        seenRoot = e.root;
    });
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(size, 3u);
    // The root is reported with a trailing separator.
    EXPECT_EQ(seenRoot, root.Path() + "/");
}

TEST(WalkFolder, MissingFolderAndDeepTrees)
{
    TempFolder root;
    WalkOutcome outcome{};
    EXPECT_TRUE(Visit(root / "missing", &outcome).empty());
    EXPECT_EQ(outcome, WalkOutcome::FolderMissing);

    // Deeper than the walk goes: it ends, visiting the levels it can.
    std::string deep = root.Path();
    // 45 nested folders with a file at the bottom.
    for (int i = 0; i < 45; ++i)
        deep += "/d";
    CreateFolderTree(deep);
    WriteFile(deep + "/f.MOV", {1});
    const std::vector<std::string> seen = Visit(root.Path(), &outcome);
    EXPECT_EQ(outcome, WalkOutcome::Completed);
    // Only 40 entries are seen, so the file and the deepest folders are not, yet the walk still
    // counts as completed.
    EXPECT_EQ(seen.size(), 40u);
}

TEST(CreateFolderTree, CreatesMissingParentsOnce)
{
    TempFolder root;
    std::filesystem::create_directory(root / "A");
    // Nonzero when it created folders, zero when all exist and zero when a parent is a file.
    EXPECT_NE(CreateFolderTree(root / "A/B/C"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(root / "A/B/C"));
    EXPECT_EQ(CreateFolderTree(root / "A/B/C/"), 0);
    WriteFile(root / "file", {1});
    EXPECT_EQ(CreateFolderTree(root / "file/sub"), 0);
}

TEST(WalkFolder, AStopRequestEndsTheWalkBeforeTheNextEntry)
{
    TempFolder root;
    CreateFolderTree(root / "A");
    for (const char* name : {"A/1.MOV", "A/2.MOV", "A/3.MOV"})
        WriteFile(root / name, {1});
    std::stop_source stop;
    std::vector<std::string> seen;
    const WalkOutcome outcome = WalkFolder(root.Path(), [&](const WalkEntry& e) {
        seen.push_back(e.relativePath + e.name);
        // The stop is requested inside the callback, so 2.MOV and 3.MOV are never visited.
        if (e.name == "1.MOV")
            stop.request_stop();
    }, stop.get_token());
    EXPECT_EQ(outcome, WalkOutcome::Stopped);
    // "A" carries no slash here, as this callback adds none.
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A/1.MOV"}));
}
