/*
 * Drives the main window through its public commands and child widgets, with fake players and
 * dialogs that log calls to a shared Journal. Each test builds a WindowRig: it writes the given
 * ini text, builds the settings from it, hands the window a fake player pair and a factory for
 * fake dialogs, and shows the window. Tests find controls by their control IDs, click them, emit
 * list and panel signals or raise player reports, then check the fakes, the journal, the ini file,
 * widget geometry and the playback controller. Work the window posts is delivered with
 * sendPostedEvents, and the QTRY macros wait for folder scans and delayed starts.
 */
#include "WindowFakes.h"

#include "app/CPlayerApplication.h"
#include "app/CMainWindow.h"
#include "app/ControlIds.h"
#include "browser/CGroupListWidget.h"
#include "browser/CRecordingListWidget.h"
#include "controls/CSkinButton.h"
#include "controls/CSkinSlider.h"
#include "controls/CVideoPanel.h"
#include "controls/CVideoSurface.h"
#include "instruments/CSpeedLabel.h"
#include "settings/CIniFile.h"
#include "settings/CIniSettings.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

// The main window with its players and dialogs replaced by recording
// stand-ins: start-up, closing, the commands, the controls' signals and the
// window states. The settings file lives in a temporary folder.

namespace {

// Three recordings of one drive, a minute each, without a break.
void WriteCard(const std::string& folder)
{
    // create_directories does nothing when the folder is already there, so WriteCard can run twice
    // on one path.
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 3; ++i) {
        fixtures::Recording recording;
        recording.date = fixtures::At(10, i, 0);
        // For i = 0, 1, 2 the names come out as FILE0011.MOV, FILE0021.MOV and FILE0031.MOV, the
        // names the tests later expect players to open.
        fixtures::WriteRecording(folder + "/FILE00" + std::to_string(i + 1) + "1.MOV", recording);
    }
}

// The library joins folder, sub-folder and name with a separator each, so
// a file at the top of a source has two in a row; the file is the same.
QString Media(const FakePlayer& player)
{
    // An empty media path, meaning nothing is loaded, becomes a null QString, so tests can compare
    // with QString(); cleanPath turns "CARD//FILE0011.MOV" into "CARD/FILE0011.MOV".
    return player.mediaPath.empty() ? QString() : QDir::cleanPath(QString::fromStdString(player.mediaPath));
}

// Members are destroyed in the reverse of their order, so the window goes before the settings and
// the journal it was given, and the temporary folder goes last.
struct WindowRig {
    fixtures::TempFolder folder;
    Journal journal;
    // Taken from the pair before it is moved into the window; the rig does not own it.
    FakePlayerPair* players = nullptr;
    // Null until the window calls the factory, then reset at each call to the newest FakeDialogs;
    // tests read it right after construction, so they need the factory to have run by then.
    FakeDialogs* dialogs = nullptr;
    std::unique_ptr<CIniSettings> settings;
    std::unique_ptr<CMainWindow> window;

    // Leaving `ini` empty writes an empty file; `playersUsable` false marks both fakes unusable
    // before the window first sees them.
    explicit WindowRig(const std::string& ini = {}, bool playersUsable = true)
    {
        const std::string iniPath = folder / "Zel.ini";
        // The temporary stream is flushed and closed at the end of this statement, before
        // CIniSettings opens the file.
        std::ofstream(iniPath) << ini;
        settings = std::make_unique<CIniSettings>(iniPath);
        auto pair = std::make_unique<FakePlayerPair>(journal);
        players = pair.get();
        players->primary.usable = playersUsable;
        players->partner.usable = playersUsable;
        window = std::make_unique<CMainWindow>(std::move(pair), [this](QWidget&) {
            auto fake = std::make_unique<FakeDialogs>();
            dialogs = fake.get();
            return fake;
        }, *settings);
        window->show();
    }

    // -1 marks a key the file lacks, such as WINPOS LEFT before the window has saved its place.
    int Ini(const char* section, const char* key) const { return settings->ReadInt(section, key, -1); }
    // The window's child with this control ID as its object name.
    template <typename Widget = QWidget>
    Widget* Child(int id) const
    {
        // Yields null when no child has that name or when it is not a `Widget`.
        return window->findChild<Widget*>(QString::number(id));
    }
    CSkinButton* Button(int id) const { return Child<CSkinButton>(id); }
    // A double click on `row` of a list (-1: below its rows), once the list
    // is done with the click.
    void DoubleClickRow(int list, int row)
    {
        // The window starts playback only after the list has finished with the click, so the
        // posted events are delivered here to let the start happen before the caller checks.
        emit Child<CRecordingListWidget>(list)->PlayRequested(row);
        QCoreApplication::sendPostedEvents();
    }
    // No events are delivered after the emit: the tests check full screen at once.
    void DoubleClickVideo(int panel) { emit Child<CVideoPanel>(panel)->FullScreenToggleRequested(); }
    // Loads the card the way OPEN with the file source does, without waiting.
    std::string LoadCard()
    {
        const std::string card = folder / "CARD";
        WriteCard(card);
        // The load is blocking, unlike OPEN of a folder, so the lists are filled when it returns;
        // the result is the number of recordings read, 1 in the tool tip test.
        window->Library().Load(card, std::string());
        return card;
    }
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows its namesake runs once
// each.
class CMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test.
    void initTestCase()
    {
        // The process-wide settings, which some dialogs read, stay out of the work tree.
        QDir::setCurrent(QDir::tempPath());
    }

    void StartsAtTheSavedPlaceNeverBelowTheMinimum_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QRect>("geometry");
        // The saved rectangle is 340 x 210 at (-40, -10); the window still opens at 800 x 560 at
        // the origin, the same as with no settings.
        QTest::newRow("no settings") << QString() << QRect(0, 0, 800, 560);
        QTest::newRow("too small, off the top left")
            << QString("[WINPOS]\nLEFT=-40\nTOP=-10\nRIGHT=300\nBOTTOM=200\n") << QRect(0, 0, 800, 560);
    }

    void StartsAtTheSavedPlaceNeverBelowTheMinimum()
    {
        QFETCH(QString, ini);
        QFETCH(QRect, geometry);
        WindowRig rig(ini.toStdString());
        QCOMPARE(rig.window->geometry(), geometry);
    }

    void StartUpBindsPlayersHidesSurfacesAndStartsTimers()
    {
        WindowRig rig;
        // Each player draws on its own video surface; the primary starts at volume 200 and the
        // partner at 0, so only the primary is heard.
        QCOMPARE(rig.players->primary.window, rig.Child(IDC_VIDEO1));
        QCOMPARE(rig.players->partner.window, rig.Child(IDC_VIDEO2));
        QCOMPARE(rig.players->primary.volume, std::optional(200));
        QCOMPARE(rig.players->partner.volume, std::optional(0));
        QVERIFY(!rig.Child(IDC_VIDEO1)->isVisible());
        QVERIFY(!rig.Child(IDC_VIDEO2)->isVisible());
        QVERIFY(rig.Child(IDC_VIDEO_BG1)->isVisible());
        QVERIFY(!rig.Child(IDC_PROGRESS)->isVisible());
        QVERIFY(!rig.Child(IDC_ABOUT)->isVisible());
        // No playback timer runs before there is something for it to do.
        const CPlaybackController& playback = rig.window->Playback();
        // Each of these five timers must be idle at start-up.
        for (const QTimer* timer : {&playback.SeekTimer(), &playback.DeferredStartTimer(), &playback.RateMarqueeTimer(),
                                    &playback.BusyOpeningTimer(), &playback.InstrumentTimer()})
            QVERIFY(!timer->isActive());
        QCOMPARE(rig.window->windowTitle(), QString("Tavrel"));
        QVERIFY(rig.dialogs->messages.empty());
    }

    void AboutButtonComesWithTheFirstControlSet()
    {
        WindowRig rig;
        // The play button is shown from the start, and the about button appears only once
        // ShowControlSet(true) is called.
        QVERIFY(rig.Child(IDC_PLAY)->isVisible());
        QVERIFY(!rig.Child(IDC_ABOUT)->isVisible());
        rig.window->ShowControlSet(true);
        QVERIFY(rig.Child(IDC_ABOUT)->isVisible());
    }

    void EachUnusablePlayerIsWarnedAbout()
    {
        WindowRig rig({}, false);
        // One warning per unusable player, so two; only the first is checked in detail.
        QCOMPARE(rig.dialogs->messages.size(), 2u);
        QCOMPARE(rig.dialogs->messages[0].caption, std::string("Warning"));
        QVERIFY(rig.dialogs->messages[0].exclamation);
    }

    void PanelSwitchesComeFromTheSettings()
    {
        // With both panels off in the ini, the file list sits at top 48, the same place the map
        // switch gives it in MapSwitchLaysOutAndRemembers.
        WindowRig rig("[UI]\nMAP_ENABLE=0\nGSNR_ENABLE=0\n");
        QVERIFY(!rig.window->MapPanelOn());
        QVERIFY(!rig.window->GSensorPanelOn());
        QVERIFY(!rig.Child(IDC_GSENSOR)->isVisible());
        QCOMPARE(rig.Child(IDC_FILE_LIST)->geometry().top(), 48);
        // Without the curves the group list takes their place below the slider.
        QCOMPARE(rig.Child(IDC_GROUP_LIST)->geometry().top(), rig.Child(IDC_POSITION)->geometry().bottom() + 6);
    }

    void ClosingStopsAndSavesThePlaceEscapeAndCancelDoNotClose()
    {
        WindowRig rig;
        rig.window->move(30, 20);
        // Escape neither closes the window nor writes its place: LEFT is still -1.
        QTest::keyClick(rig.window.get(), Qt::Key_Escape);
        QVERIFY(rig.window->isVisible());
        QCOMPARE(rig.Ini("WINPOS", "LEFT"), -1);

        // reject keeps the window open but saves its place, so LEFT is now 30.
        rig.window->reject();
        QVERIFY(rig.window->isVisible());
        QCOMPARE(rig.Ini("WINPOS", "LEFT"), 30);

        rig.window->move(40, 50);
        rig.journal.Clear();
        rig.Button(IDC_CLOSE)->click();
        QVERIFY(!rig.window->isVisible());
        QVERIFY(rig.journal.Has("primary.Stop"));
        QCOMPARE(rig.Ini("WINPOS", "LEFT"), 40);
        QCOMPARE(rig.Ini("WINPOS", "TOP"), 50);
        // The saved right and bottom are the left and top plus the 800 x 560 size: 40 + 800 = 840
        // and 50 + 560 = 610.
        QCOMPARE(rig.Ini("WINPOS", "RIGHT"), 840);
        QCOMPARE(rig.Ini("WINPOS", "BOTTOM"), 610);
    }

    // Panel switches and the window's place each write the settings file;
    // once it cannot be written the user hears of it once, not at every
    // choice. A folder in the file's place refuses the write to every user.
    void SettingsThatCannotBeSavedAreToldOnce()
    {
        WindowRig rig;
        // Two clicks bring MAP_ENABLE back to its starting value, and both writes succeed without
        // a message.
        rig.Button(IDC_MAP)->click();
        rig.Button(IDC_MAP)->click();
        QVERIFY(rig.dialogs->messages.empty());

        const std::filesystem::path ini = rig.settings->Path();
        std::filesystem::remove(ini);
        // A folder now stands where the ini was, so the next two switches and reject each try a
        // write that fails.
        std::filesystem::create_directory(ini);
        rig.Button(IDC_MAP)->click();
        rig.Button(IDC_GSR)->click();
        rig.window->reject();

        QCOMPARE(rig.dialogs->messages.size(), 1u);
        const ShownMessage& shown = rig.dialogs->messages[0];
        QCOMPARE(shown.caption, std::string("Warning"));
        QVERIFY(shown.exclamation);
        // The message names the file it could not write.
        QVERIFY(shown.text.find("could not be saved to " + ini.string()) != std::string::npos);
    }

    void PlayersEndBeforeTheWindow()
    {
        // The rig lives on the heap so the window can be destroyed while the rig, and the fake
        // pair's `destroyed` flag, are still there.
        auto rig = std::make_unique<WindowRig>();
        FakePlayerPair* players = rig->players;
        bool destroyedFirst = false;
        QObject::connect(&rig->window->Playback(), &QObject::destroyed,
                         [&] { destroyedFirst = players->destroyed; });
        rig->window.reset();
        QVERIFY(destroyedFirst);
    }

    void TransportCommandsReachPlayback()
    {
        WindowRig rig;
        rig.Button(IDC_FAST)->click();
        rig.Button(IDC_FAST)->click();
        // Two FAST clicks reach 9, SLOW brings it to 8 and STOP brings it to 7.
        QCOMPARE(rig.window->Playback().RateIndex(), 9);
        rig.Button(IDC_SLOW)->click();
        QCOMPARE(rig.window->Playback().RateIndex(), 8);
        rig.Button(IDC_STOP)->click();
        QCOMPARE(rig.window->Playback().RateIndex(), 7);
        // LOOP turns auto-next off and shows the button's second picture.
        rig.Button(IDC_LOOP)->click();
        QVERIFY(!rig.window->Playback().AutoNext());
        QVERIFY(rig.Button(IDC_LOOP)->AltShown());
    }

    void MuteFollowsTheButtonsPicture()
    {
        WindowRig rig;
        // Each click flips mute; the fake keeps only the last value it was given.
        rig.Button(IDC_MUTE)->click();
        QCOMPARE(rig.players->primary.muted, std::optional(true));
        rig.Button(IDC_MUTE)->click();
        QCOMPARE(rig.players->primary.muted, std::optional(false));
    }

    void MapSwitchLaysOutAndRemembers()
    {
        WindowRig rig;
        rig.Button(IDC_MAP)->click();
        QVERIFY(!rig.window->MapPanelOn());
        QCOMPARE(rig.Ini("UI", "MAP_ENABLE"), 0);
        QCOMPARE(rig.Child(IDC_FILE_LIST)->geometry().top(), 48);
        // The map view may be null; then only the layout and the ini are checked.
        if (rig.window->MapView())
            QVERIFY(!rig.window->MapView()->isVisible());
        rig.Button(IDC_MAP)->click();
        QCOMPARE(rig.Ini("UI", "MAP_ENABLE"), 1);
        // With the map on, the file list is back at top 293.
        QCOMPARE(rig.Child(IDC_FILE_LIST)->geometry().top(), 293);
    }

    void GSensorSwitchLaysOutAndRemembers()
    {
        WindowRig rig;
        const int videoBottom = rig.Child(IDC_VIDEO_BG1)->geometry().bottom();
        rig.Button(IDC_GSR)->click();
        QVERIFY(!rig.Child(IDC_GSENSOR)->isVisible());
        QCOMPARE(rig.Ini("UI", "GSNR_ENABLE"), 0);
        // Hiding the G-sensor panel lengthens the first video background by exactly that panel's
        // height.
        QCOMPARE(rig.Child(IDC_VIDEO_BG1)->geometry().bottom(), videoBottom + rig.Child(IDC_GSENSOR)->height());
        rig.Button(IDC_GSR)->click();
        QVERIFY(rig.Child(IDC_GSENSOR)->isVisible());
        QCOMPARE(rig.Ini("UI", "GSNR_ENABLE"), 1);
    }

    void WindowSizesUseTheMonitor_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QRect>("geometry");
        // The offscreen monitor is 800 x 800.
        QTest::newRow("S") << int(IDC_SIZE_S) << QRect(0, 120, 800, 560);
        // S keeps the full width and centres vertically: (800 - 560) / 2 = 120.
        QTest::newRow("M") << int(IDC_SIZE_M) << QRect(100, 100, 800, 640);
        QTest::newRow("L") << int(IDC_SIZE_L) << QRect(0, 0, 800, 800);
    }

    void WindowSizesUseTheMonitor()
    {
        QFETCH(int, command);
        QFETCH(QRect, geometry);
        WindowRig rig;
        QCOMPARE(rig.window->screen()->geometry(), QRect(0, 0, 800, 800));
        // Maximising first makes each size command also leave the maximised state.
        rig.Button(IDC_MAXIMISE)->click();
        rig.Button(command)->click();
        QCOMPARE(rig.window->geometry(), geometry);
        QVERIFY(!rig.window->IsMaximised());
    }

    void MaximiseAndRestore()
    {
        WindowRig rig;
        // The place before maximising is the place restore must return to.
        rig.window->setGeometry(10, 5, 800, 560);
        rig.Button(IDC_MAXIMISE)->click();
        QVERIFY(rig.window->IsMaximised());
        QCOMPARE(rig.window->geometry(), QRect(0, 0, 800, 800));
        // A double click on the background acts the same.
        QTest::mouseDClick(rig.window.get(), Qt::LeftButton, {}, QPoint(400, 30));
        QVERIFY(!rig.window->IsMaximised());
        QCOMPARE(rig.window->geometry(), QRect(10, 5, 800, 560));
    }

    void FileCommandsWithAnEmptyListSayNoFiles_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("DEL") << int(IDC_DEL);
        QTest::newRow("SAVE") << int(IDC_SAVE);
        QTest::newRow("LOCK") << int(IDC_LOCK);
        QTest::newRow("KML") << int(IDC_KML);
        QTest::newRow("SNAP") << int(IDC_SNAP);
    }

    void FileCommandsWithAnEmptyListSayNoFiles()
    {
        QFETCH(int, command);
        WindowRig rig;
        // Each file command on an empty list shows the same one message, and SNAP takes no
        // picture.
        rig.Button(command)->click();
        QCOMPARE(rig.dialogs->messages.size(), 1u);
        QCOMPARE(rig.dialogs->messages[0].caption, std::string("OK"));
        QCOMPARE(rig.dialogs->messages[0].text, std::string("No files in list."));
        QVERIFY(rig.players->snapshots.empty());
    }

    void DeleteWithNothingCheckedStopsAndAsksForASelection()
    {
        WindowRig rig;
        rig.LoadCard();
        // With three recordings and none checked, DEL stops both players, asks for a selection and
        // deletes nothing.
        rig.Button(IDC_DEL)->click();
        QVERIFY(rig.journal.Has("primary.Stop"));
        QVERIFY(rig.journal.Has("partner.Stop"));
        QCOMPARE(rig.dialogs->messages.size(), 1u);
        QCOMPARE(rig.dialogs->messages[0].caption, std::string("Confirm file selection"));
        QCOMPARE(rig.window->Library().Files().size(), 3u);
    }

    void UnlockAndDeleteAreFollowedByThePlayers()
    {
        WindowRig rig;
        const std::string card = rig.folder / "CARD";
        std::filesystem::create_directories(card);
        fixtures::Recording recording;
        recording.date = fixtures::At(10, 0, 0);
        // The card holds one recording, FILG0011.MOV, which playback opens before LOCK.
        fixtures::WriteRecording(card + "/FILG0011.MOV", recording);
        rig.window->Library().Load(card, std::string());
        rig.window->Playback().StartFile(0, StartVariant::Open);
        auto* groups = rig.Child<QTreeWidget>(IDC_GROUP_LIST);

        groups->topLevelItem(0)->setCheckState(0, Qt::Checked);
        rig.Button(IDC_LOCK)->click();
        // After LOCK the primary has the same recording under its new name FIL_0011.MOV open and
        // still plays.
        QCOMPARE(Media(rig.players->primary), QString::fromStdString(card + "/FIL_0011.MOV"));
        QVERIFY(rig.players->primary.playing);

        // The group is checked again before DEL, so the test does not depend on the check
        // outlasting LOCK.
        groups->topLevelItem(0)->setCheckState(0, Qt::Checked);
        rig.Button(IDC_DEL)->click();
        QVERIFY(rig.window->Library().Files().empty());
        QCOMPARE(Media(rig.players->primary), QString());
        // After the delete, neither the player nor playback keeps a path to the removed file.
        QVERIFY(rig.window->Playback().CurrentPath().empty());
    }

    void SnapshotPausesWhileTheDialogIsOpen_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("written");
        QTest::newRow("playing, saved") << true << true << true;
        QTest::newRow("playing, cancelled") << true << false << false;
        QTest::newRow("paused, saved") << false << true << true;
        // A name is chosen, but the fake player reports that nothing was written.
        QTest::newRow("playing, no picture to save") << true << true << false;
    }

    void SnapshotPausesWhileTheDialogIsOpen()
    {
        QFETCH(bool, playing);
        QFETCH(bool, chosen);
        QFETCH(bool, written);
        WindowRig rig;
        rig.LoadCard();
        rig.players->primary.playing = playing;
        rig.players->snapshotWritten = written;
        bool playingDuringDialog = true;
        // Runs while the fake snapshot dialog is open and records whether the primary was playing
        // at that moment; every row expects false.
        rig.dialogs->whileSnapshotDialogOpen = [&] { playingDuringDialog = rig.players->primary.playing; };
        // Without an answer the fake dialog counts as cancelled.
        if (chosen)
            rig.dialogs->snapshotAnswer = "/tmp/picture.png";
        rig.Button(IDC_SNAP)->click();
        QVERIFY(!playingDuringDialog);
        // After the dialog the primary is back in the state it had before, playing or paused.
        QCOMPARE(rig.players->primary.playing, playing);
        // A snapshot is tried exactly when a name was chosen, even in the row where writing it
        // fails.
        QCOMPARE(rig.players->snapshots.size(), chosen ? 1u : 0u);
        QVERIFY(!rig.players->partner.playing);
        // Only a snapshot that was asked for and not written is told.
        if (chosen && !written) {
            // Only the row with a chosen name and a failed write gets here.
            QCOMPARE(rig.dialogs->messages.size(), 1u);
            QCOMPARE(rig.dialogs->messages[0].text, std::string("The snapshot could not be taken."));
            QVERIFY(rig.dialogs->messages[0].exclamation);
        } else {
            QVERIFY(rig.dialogs->messages.empty());
        }
    }

    void OpenFileStartsAtOnceOpenFolderShortlyAfterTheScan()
    {
        WindowRig rig;
        const std::string card = rig.folder / "CARD";
        WriteCard(card);

        rig.dialogs->mediaSourceAnswer = MediaSource{MediaSource::Kind::File, card + "/FILE0021.MOV"};
        rig.Button(IDC_OPEN)->click();
        // A single file is listed alone, opened at once, and the play button shows its second
        // picture.
        QCOMPARE(rig.window->Library().Files().size(), 1u);
        QCOMPARE(Media(rig.players->primary), QString::fromStdString(card + "/FILE0021.MOV"));
        QVERIFY(rig.Button(IDC_PLAY)->AltShown());

        rig.dialogs->mediaSourceAnswer = MediaSource{MediaSource::Kind::Folder, card};
        rig.journal.Clear();
        rig.Button(IDC_OPEN)->click();
        // OPEN of a folder sets the busy-opening flag at once, and it stays set after the scan
        // lists the three files.
        QVERIFY(rig.window->Playback().IsBusyOpening());
        QTRY_COMPARE(rig.window->Library().Files().size(), 3u);
        QVERIFY(rig.window->Playback().IsBusyOpening());
        QVERIFY(rig.journal.Has("primary.Stop"));
        // The primary is stopped, but nothing is opened until the delayed start, which must come
        // within 2 seconds.
        QVERIFY(std::none_of(rig.journal.entries.begin(), rig.journal.entries.end(),
                             [](const std::string& entry) { return entry.starts_with("primary.OpenMedia"); }));
        QTRY_COMPARE_WITH_TIMEOUT(Media(rig.players->primary), QString::fromStdString(card + "/FILE0011.MOV"), 2000);

        // A second OPEN before the first time report is ignored.
        rig.dialogs->mediaSourceAnswer = MediaSource{MediaSource::Kind::File, card + "/FILE0031.MOV"};
        // The flag is still set from the folder start, so this OPEN is ignored and the list keeps
        // three files.
        rig.Button(IDC_OPEN)->click();
        QCOMPARE(rig.window->Library().Files().size(), 3u);
    }

    void OpenCancelledOrEmptyStartsNothing()
    {
        WindowRig rig;
        // With no answer the dialog counts as cancelled, and OPEN still stops the primary.
        rig.Button(IDC_OPEN)->click();
        QVERIFY(rig.journal.Has("primary.Stop"));
        rig.dialogs->mediaSourceAnswer = MediaSource{MediaSource::Kind::Folder, ""};
        rig.Button(IDC_OPEN)->click();
        // An empty folder path starts no scan and leaves the flag clear.
        QVERIFY(!rig.window->Playback().IsBusyOpening());
        rig.dialogs->mediaSourceAnswer = MediaSource{MediaSource::Kind::Disk, rig.folder.Path()};
        rig.Button(IDC_OPEN)->click();
        QTRY_VERIFY(!rig.window->IsScanning());
        QVERIFY(!rig.window->Playback().IsBusyOpening());
        // The temporary folder holds only the ini, so the disk scan ends with an empty list and
        // the flag clear.
        QVERIFY(rig.window->Library().Files().empty());
    }

    void AScanLetsTheWindowRunAndEscapeKeepsThePreviousCard()
    {
        WindowRig rig;
        const std::string card = rig.LoadCard();
        // Thousands of names the scan must look at, none of them a recording
        // that parses.
        const std::string big = rig.folder / "BIG";
        // 20 folders of 400 files each: 8000 names.
        for (int folder = 0; folder < 20; ++folder) {
            const std::string sub = big + "/" + std::to_string(folder);
            std::filesystem::create_directories(sub);
            for (int i = 0; i < 400; ++i)
                WriteText(sub + "/FILE" + std::to_string(1000 + i) + ".MOV", "not a recording");
        }
        // The first video surface shows the scan's counter.
        auto* counter = rig.Child<CVideoSurface>(IDC_VIDEO1);
        rig.dialogs->mediaSourceAnswer = MediaSource{MediaSource::Kind::Folder, big};

        rig.Button(IDC_OPEN)->click();
        // OPEN returned at once: the previous card is still listed, and the
        // window's events run while the scan counts.
        QCOMPARE(rig.window->Library().Files().size(), 3u);
        bool answered = false;
        bool countingMeanwhile = false;
        // The single shot runs only if events are processed during the scan; it samples the scan
        // state and then presses Escape.
        QTimer::singleShot(0, rig.window.get(), [&] {
            answered = true;
            countingMeanwhile = rig.window->IsScanning() && counter->CounterShown();
            QTest::keyClick(rig.window.get(), Qt::Key_Escape);
        });
        QTRY_VERIFY(answered);
        QVERIFY(countingMeanwhile);

        QVERIFY(!rig.window->IsScanning());
        QVERIFY(!counter->CounterShown());
        QVERIFY(!rig.window->Playback().IsBusyOpening());
        // Whatever the stopped scan had found never arrives.
        QTest::qWait(300);
        QCOMPARE(rig.window->Library().Files().size(), 3u);
        // The root keeps its trailing separator, the card folder plus "/".
        QCOMPARE(rig.window->Library().Files()[0].root, card + "/");
        // Row 2 of the old card still plays FILE0031.MOV after the stopped scan.
        rig.DoubleClickRow(IDC_FILE_LIST, 2);
        QCOMPARE(Media(rig.players->primary), QString::fromStdString(card + "/FILE0031.MOV"));

        // Left to run, the same scan replaces the card.
        rig.window->Playback().SetBusyOpening(false);
        // Playing row 2 set the busy-opening flag, and OPEN is ignored while it is set, so it was
        // cleared by hand just before this click.
        rig.Button(IDC_OPEN)->click();
        // Up to 30 seconds for the 8000 names.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window->IsScanning(), 30'000);
        const auto& files = rig.window->Library().Files();
        QCOMPARE(files.size(), 8000u);
        // None of the files parses, so each of the 8000 is listed and marked damaged.
        QVERIFY(std::all_of(files.begin(), files.end(), [](const RecordingFile& f) { return f.damaged; }));
        QVERIFY(!counter->CounterShown());
    }

    void ListDoubleClicksStartRecordingsUnlessAnOpenIsBusy()
    {
        WindowRig rig;
        const std::string card = rig.LoadCard();
        // While an open is busy, a double click opens nothing.
        rig.window->Playback().SetBusyOpening(true);
        rig.DoubleClickRow(IDC_FILE_LIST, 2);
        QCOMPARE(Media(rig.players->primary), QString::fromStdString(std::string()));
        rig.window->Playback().SetBusyOpening(false);
        // Playing refills the lists: it waits until the list is done with the click.
        emit rig.Child<CRecordingListWidget>(IDC_FILE_LIST)->PlayRequested(2);
        // Right after the emit nothing is open; the start waits for the posted events delivered on
        // the next line.
        QCOMPARE(Media(rig.players->primary), QString::fromStdString(std::string()));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Media(rig.players->primary), QString::fromStdString(card + "/FILE0031.MOV"));
        rig.window->Playback().SetBusyOpening(false);
        // Row 0 of the group list opens its first recording, FILE0011.MOV.
        rig.DoubleClickRow(IDC_GROUP_LIST, 0);
        QCOMPARE(Media(rig.players->primary), QString::fromStdString(card + "/FILE0011.MOV"));
        rig.window->Playback().SetBusyOpening(false);
        // A click below the rows leaves the open file as it was.
        rig.DoubleClickRow(IDC_FILE_LIST, -1);
        QCOMPARE(Media(rig.players->primary), QString::fromStdString(card + "/FILE0011.MOV"));
    }

    // The mouse moves the instruments to the new place at once; a key or
    // the wheel only sets where the players jump.
    void PositionSliderSeeksByMouseKeyAndWheel_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("instrumentsFollow");
        // Only the mouse also moves the instruments' playing time; all three set the pending seek.
        QTest::newRow("mouse") << "mouse" << true;
        QTest::newRow("key") << "key" << false;
        QTest::newRow("wheel") << "wheel" << false;
    }
    void PositionSliderSeeksByMouseKeyAndWheel()
    {
        QFETCH(QString, input);
        QFETCH(bool, instrumentsFollow);
        WindowRig rig;
        auto* slider = rig.Child<CSkinSlider>(IDC_POSITION);
        // The slider starts at 500 and the primary reports a length of 59 999 ms.
        slider->setValue(500);
        rig.players->primary.length = 59'999;

        if (input == "mouse") {
            const QPoint middle = slider->rect().center();
            QTest::mousePress(slider, Qt::LeftButton, {}, middle);
            QTest::mouseRelease(slider, Qt::LeftButton, {}, middle);
        } else if (input == "key") {
            QTest::keyClick(slider, Qt::Key_Right);
        } else {
            const QPointF middle = QRectF(slider->rect()).center();
            // One wheel notch upwards, an angle delta of 120, at the slider's centre.
            QWheelEvent up(middle, slider->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                           false);
            QCoreApplication::sendEvent(slider, &up);
        }

        // Whole milliseconds per slider step: 59 per step of 59 999 ms.
        const std::int64_t target = std::int64_t{slider->value()} * 59;
        // A value of 0 would make the target 0 and let the checks below pass without any seek.
        QVERIFY(slider->value() != 0);
        QCOMPARE(rig.window->Playback().PendingSeek(), std::optional(target));
        // For the key and the wheel the playing time stays 0.
        QCOMPARE(rig.window->Playback().PlayingMs(), instrumentsFollow ? target : 0);
    }

    void VolumeSliderSetsThePrimarysVolume_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("key") << "key";
    }
    void VolumeSliderSetsThePrimarysVolume()
    {
        QFETCH(QString, input);
        WindowRig rig;
        auto* slider = rig.Child<CSkinSlider>(IDC_VOLUME);
        slider->setValue(41);
        if (input == "mouse") {
            const SliderTrack track = slider->Track();
            // The press lands two fifths along the track; the key lowers the value instead.
            const QPoint at(track.left + (track.right - track.left) * 2 / 5, slider->height() / 2);
            QTest::mousePress(slider, Qt::LeftButton, {}, at);
            QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(slider, Qt::Key_Left);
        }
        QVERIFY(slider->value() != 41);
        // Whatever the new value is, the primary gets twice it and the partner stays at 0.
        QCOMPARE(rig.players->primary.volume, std::optional(2 * slider->value()));
        QCOMPARE(rig.players->partner.volume, std::optional(0));
    }

    void PlayerReportsReachTheWindow()
    {
        WindowRig rig;
        rig.players->primary.Raise(PLAYER_PLAYING);
        // Raise only posts the report; the window acts on it when posted events are delivered.
        QCoreApplication::sendPostedEvents();
        QVERIFY(rig.Button(IDC_PLAY)->AltShown());
        rig.players->primary.Raise(PLAYER_PAUSED);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!rig.Button(IDC_PLAY)->AltShown());
        rig.players->primary.Raise(PLAYER_ENCOUNTERED_ERROR);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(rig.dialogs->messages.size(), 1u);
        // The message text is compared exactly as the window writes it.
        QCOMPARE(rig.dialogs->messages[0].text, std::string("Media player encountered a error."));
        rig.players->partner.Raise(PLAYER_END_REACHED);
        rig.players->partner.Raise(PLAYER_ENCOUNTERED_ERROR);
        QCoreApplication::sendPostedEvents();
        // The partner's end and error reports add no message: only the primary's error was told.
        QCOMPARE(rig.dialogs->messages.size(), 1u);
    }

    void MapChoiceFollowsTheSettingsAndTheConfiguration()
    {
        WindowRig rig;
        QCOMPARE(rig.window->MapChoice(), 0);
        // Applied while the dialog is open, then cancelled: the applied map stays.
        rig.dialogs->whileConfigurationOpen = [&](const ConfigurationListener& listener) {
            // The stored map is 7, and the window takes it as choice 1 when the listener reports
            // the change.
            rig.settings->WriteInt(CIniSettings::kSectionUi, CIniSettings::kKeyMap, 7);
            listener.mapChoiceChanged();
        };
        rig.Button(IDC_CONF)->click();
        QCOMPARE(rig.window->MapChoice(), 1);
        if (rig.window->MapView())
            QCOMPARE(rig.window->MapView()->MapChoice(), 1);

        rig.dialogs->whileConfigurationOpen = nullptr;
        // No callback and no answer: the dialog counts as cancelled and the applied choice stays
        // 1.
        rig.Button(IDC_CONF)->click();  // cancelled
        QCOMPARE(rig.window->MapChoice(), 1);
        rig.dialogs->configurationAnswer = 0;
        // With an answer of 0 the window's choice goes back to 0.
        rig.Button(IDC_CONF)->click();
        QCOMPARE(rig.window->MapChoice(), 0);
    }

    void LanguageChangeRetitlesListsAndTips()
    {
        WindowRig rig;
        auto* groups = rig.Child<QTreeWidget>(IDC_GROUP_LIST);
        // The header text in the starting language, to compare after the change.
        const QString english = groups->headerItem()->text(0);
        rig.dialogs->whileConfigurationOpen = [&](const ConfigurationListener& listener) {
            rig.settings->SetLanguage(7);  // German
            listener.languageChanged();
        };
        rig.Button(IDC_CONF)->click();
        // The group list's header is retitled as soon as the listener reports the new language.
        QVERIFY(groups->headerItem()->text(0) != english);
    }

    void FullScreenTakesTheVideoUnderThePointer()
    {
        WindowRig rig;
        rig.LoadCard();
        rig.window->Playback().StartFile(0, StartVariant::Open);
        // The partner plays too, so the journal can show both being held and played on.
        rig.players->partner.Play();
        rig.window->setGeometry(0, 0, 800, 560);
        QWidget* second = rig.Child(IDC_VIDEO2);
        second->show();
        // The double click takes the video under the pointer, here the second.
        QCursor::setPos(second->mapToGlobal(second->rect().center()));
        rig.journal.Clear();

        rig.DoubleClickVideo(IDC_VIDEO2);
        QVERIFY(rig.window->IsFullScreen());
        QCOMPARE(rig.window->FullScreenView(), 2);
        // The client already spans the monitor's width: one pixel short.
        QCOMPARE(rig.window->geometry(), QRect(0, 0, 800, 799));
        // The chosen video takes the whole 800-pixel width, and the controls and the first video
        // are hidden.
        QCOMPARE(second->geometry().width(), 800);
        QVERIFY(!rig.Child(IDC_PLAY)->isVisible());
        QVERIFY(!rig.Child(IDC_VIDEO1)->isVisible());
        // Both held while the window changes, then played on.
        const std::vector<std::string> heldAndPlayed = {"primary.Pause", "partner.Pause", "primary.Play",
                                                        "partner.Play"};
        // The exact order: both paused, then both played, and nothing else.
        QCOMPARE(rig.journal.entries, heldAndPlayed);
        // Once the monitor has settled, the window comes to the front again.
        QWidget other;
        // Another window takes the focus; within 2 seconds the main window must be active again.
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), rig.window.get(), 2000);
        other.close();
        // The map switch is off in full screen.
        rig.Button(IDC_MAP)->click();
        // The click leaves the map panel on.
        QVERIFY(rig.window->MapPanelOn());

        rig.DoubleClickVideo(IDC_VIDEO2);
        // Leaving full screen restores 800 x 560 at the origin and shows the controls and the
        // first video again.
        QVERIFY(!rig.window->IsFullScreen());
        QCOMPARE(rig.window->geometry(), QRect(0, 0, 800, 560));
        QVERIFY(rig.Child(IDC_PLAY)->isVisible());
        QVERIFY(rig.Child(IDC_VIDEO1)->isVisible());
    }

    // A double click beside the picture, on the panel's band, before any full screen.
    void FullScreenTakesTheVideoOfThePanelClicked_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("view");
        QTest::newRow("first panel") << int(IDC_VIDEO_BG1) << 1;
        QTest::newRow("second panel") << int(IDC_VIDEO_BG2) << 2;
    }

    void FullScreenTakesTheVideoOfThePanelClicked()
    {
        QFETCH(int, panel);
        QFETCH(int, view);
        WindowRig rig;
        rig.LoadCard();
        rig.window->Playback().StartFile(0, StartVariant::Open);
        QWidget* band = rig.Child(panel);
        // Checks that the band's top-left lies outside its video surface, so the click lands
        // beside the picture.
        QVERIFY(!rig.Child(view == 1 ? IDC_VIDEO1 : IDC_VIDEO2)->geometry().contains(band->geometry().topLeft()));
        QCursor::setPos(band->mapToGlobal(QPoint(0, 0)));

        rig.DoubleClickVideo(panel);

        QCOMPARE(rig.window->FullScreenView(), view);
        // The other panel's band and video are hidden, and the chosen video is 800 wide.
        QVERIFY(!rig.Child(view == 1 ? IDC_VIDEO_BG2 : IDC_VIDEO_BG1)->isVisible());
        QVERIFY(!rig.Child(view == 1 ? IDC_VIDEO2 : IDC_VIDEO1)->isVisible());
        QCOMPARE(rig.Child(view == 1 ? IDC_VIDEO1 : IDC_VIDEO2)->geometry().width(), 800);
    }

    void FullScreenAfterStopLeavesThePlayersStopped()
    {
        WindowRig rig;
        rig.LoadCard();
        rig.window->Playback().StartFile(0, StartVariant::Open);
        // STOP after the start leaves both players stopped.
        rig.Button(IDC_STOP)->click();
        QWidget* first = rig.Child(IDC_VIDEO_BG1);
        QCursor::setPos(first->mapToGlobal(first->rect().center()));
        rig.journal.Clear();

        rig.DoubleClickVideo(IDC_VIDEO_BG1);

        QVERIFY(rig.window->IsFullScreen());
        // Entering full screen after STOP pauses and plays nothing, and the primary stays neither
        // playing nor paused.
        QVERIFY(rig.journal.entries.empty());
        QVERIFY(!rig.players->primary.playing && !rig.players->primary.paused);
    }

    // A report the player queued before the command arrives after it.
    void EndReportQueuedBeforeACommandStartsNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("STOP") << int(IDC_STOP);
        QTest::newRow("OPEN of a file") << int(IDC_OPEN);
        QTest::newRow("DEL") << int(IDC_DEL);
    }

    void EndReportQueuedBeforeACommandStartsNothing()
    {
        QFETCH(int, command);
        WindowRig rig;
        const std::string card = rig.LoadCard();
        rig.window->Playback().StartFile(0, StartVariant::Open);
        rig.dialogs->mediaSourceAnswer = MediaSource{MediaSource::Kind::File, card + "/FILE0021.MOV"};
        // The end report is queued before the command; it is delivered only by the
        // sendPostedEvents after the click.
        rig.players->primary.Raise(PLAYER_END_REACHED);

        rig.Button(command)->click();
        // Clearing after the click drops what the command did itself, so only the late report's
        // effects could show.
        rig.journal.Clear();
        QCoreApplication::sendPostedEvents();

        QVERIFY(rig.journal.entries.empty());
    }

    // A group's trip figures come in the unit the speed read-out shows.
    void GroupToolTipFollowsTheSpeedUnit()
    {
        WindowRig rig;
        const std::string card = rig.folder / "CARD";
        std::filesystem::create_directories(card);
        // A minute northwards at 40 km/h: 0.66 km.
        std::vector<GpsSample> road;
        // 60 samples, each 0.0001 degree further north, at 40 km/h.
        for (int i = 0; i < 60; ++i)
            road.push_back(fixtures::FixAtDegrees(25.0 + i / 10000.0, 121.5, 40));
        fixtures::WriteRecording(card + "/FILE0001.MOV", {.date = fixtures::At(10, 0, 0), .gps = road});
        QCOMPARE(rig.window->Library().Load(card, std::string()), 1);
        auto* groups = rig.Child<QTreeWidget>(IDC_GROUP_LIST);
        const auto toolTip = [groups] {
            const QPoint at = groups->visualItemRect(groups->topLevelItem(0)).center();
            // A tool tip event at the centre of the first group row; QToolTip::text() then holds
            // the tip shown.
            QHelpEvent help(QEvent::ToolTip, at, groups->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(groups->viewport(), &help);
            return QToolTip::text();
        };
        QString text = toolTip();
        // 0.66 km shows as 0.7 km with one decimal.
        QVERIFY2(text.contains("0.7 km") && text.contains("40 Km/h"), qPrintable(text));

        rig.Child<CSpeedLabel>(IDC_SPEED)->SwitchUnit();
        text = toolTip();
        // In miles: 0.66 / 1.609 ≈ 0.41, shown as 0.4 mi, and 40 / 1.609 ≈ 24.9, shown as 25 MPH.
        QVERIFY2(text.contains("0.4 mi") && text.contains("25 MPH") && !text.contains("km"), qPrintable(text));
    }

    void FullScreenWithoutRecordingsOnlyRemembersTheVideo()
    {
        WindowRig rig;
        QWidget* first = rig.Child(IDC_VIDEO_BG1);
        QCursor::setPos(first->mapToGlobal(first->rect().center()));
        rig.DoubleClickVideo(IDC_VIDEO_BG1);
        // With nothing loaded the double click does not enter full screen and the geometry stays
        // 800 x 560.
        QVERIFY(!rig.window->IsFullScreen());
        QCOMPARE(rig.window->geometry(), QRect(0, 0, 800, 560));
    }

    void CommandLinePathOpensAsAFolderOrAFile()
    {
        fixtures::TempFolder folder;
        const std::string card = folder / "CARD";
        WriteCard(card);
        const QString file = QString::fromStdString(card + "/FILE0011.MOV");
        // A folder gives a folder source, and a file gives a file source with its path kept as
        // given; a missing path or an empty string gives none.
        QCOMPARE(CPlayerApplication::StartSource(QString::fromStdString(card))->kind, MediaSource::Kind::Folder);
        QCOMPARE(CPlayerApplication::StartSource(file)->kind, MediaSource::Kind::File);
        QCOMPARE(CPlayerApplication::StartSource(file)->path, file.toStdString());
        QVERIFY(!CPlayerApplication::StartSource(file + "-missing"));
        QVERIFY(!CPlayerApplication::StartSource(QString()));
    }

    void SplitterAndGripDrags()
    {
        WindowRig rig;
        QWidget* window = rig.window.get();
        // The panel splitter, dragged far right: the right column keeps 20 pixels.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(552, 300));
        QTest::mouseMove(window, QPoint(799, 300));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(799, 300));
        QCOMPARE(rig.Child(IDC_FILE_LIST)->geometry().width(), 20);
        // The grip never makes the window smaller than 800 x 560.
        rig.window->resize(1000, 700);
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(990, 690));
        QTest::mouseMove(window, QPoint(300, 900));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(300, 900));
        QCOMPARE(rig.window->size(), QSize(800, 900));
    }
};

int main(int argc, char** argv)
{
    // Qt takes this attribute only when it is set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    CMainWindowTest test;
    // Runs each private slot in order, with the _data rows, and returns the number of failures.
    return QTest::qExec(&test, argc, argv);
}

#include "CMainWindowTest.moc"
