#pragma once

#include "../playback/PlaybackFakes.h"
#include "app/IPlayerPair.h"
#include "app/IWindowDialogs.h"

#include <string>
#include <vector>

// The two players as recording stand-ins.
class FakePlayerPair final : public IPlayerPair {
public:
    explicit FakePlayerPair(Journal& journal) : primary("primary", journal), partner("partner", journal) {}

    FakePlayer primary;
    FakePlayer partner;
    std::vector<std::string> snapshots;
    // Set to false to make a snapshot fail even though the primary player is usable.
    bool snapshotWritten = true;
    bool destroyed = false;

    IMediaPlayer& Primary() override { return primary; }
    IMediaPlayer& Partner() override { return partner; }
    // A path is recorded only while the primary player is usable. The result is true only when the
    // player is usable and snapshotWritten is set, so an unusable player fails without recording
    // anything.
    bool TakeSnapshot(const std::string& utf8Path) override
    {
        if (primary.usable)
            snapshots.push_back(utf8Path);
        return primary.usable && snapshotWritten;
    }
    // Only sets the flag, so a test can check that Destroy was called.
    void Destroy() override { destroyed = true; }
};

struct ShownMessage {
    std::string caption;
    std::string text;
    // True only for the Exclamation icon; the other icons are not told apart.
    bool exclamation = false;
};

// Answers every question as the test scripted it and remembers what was shown.
class FakeDialogs final : public IWindowDialogs {
public:
    bool confirmAnswer = true;
    std::optional<std::string> folderAnswer;
    std::optional<MediaSource> mediaSourceAnswer;
    std::optional<int> configurationAnswer;
    // What the user applies while the configuration dialog is open.
    std::function<void(const ConfigurationListener&)> whileConfigurationOpen;
    std::optional<std::string> snapshotAnswer;
    std::vector<ShownMessage> messages;
    int aboutBoxes = 0;
    // What the primary player was doing while the snapshot dialog was open.
    std::function<void()> whileSnapshotDialogOpen;

    bool Confirm(const std::string&, const std::string&) override { return confirmAnswer; }
    std::optional<std::string> ChooseFolder(const std::string&) override { return folderAnswer; }
    void ShowMessage(const std::string& caption, const std::string& text, Icon icon) override
    {
        messages.push_back({caption, text, icon == Icon::Exclamation});
    }
    std::optional<MediaSource> ChooseMediaSource() override { return mediaSourceAnswer; }
    // The callback runs before the answer is returned, so anything it applies through the listener
    // happens while the dialog counts as open.
    std::optional<int> RunConfiguration(const ConfigurationListener& listener) override
    {
        if (whileConfigurationOpen)
            whileConfigurationOpen(listener);
        return configurationAnswer;
    }
    std::optional<std::string> ChooseSnapshotPath() override
    {
        if (whileSnapshotDialogOpen)
            whileSnapshotDialogOpen();
        return snapshotAnswer;
    }
    void ShowAbout() override { ++aboutBoxes; }
};
