/*
 * These tests drive CPlaybackController through PlaybackRig, whose fakes stand for the two
 * players, their surfaces, the library, the window, the sliders, the play button, the cursor and
 * the GPS indicator. Fakes write each call they receive into a journal, so tests can check what
 * was called and in what order. A player event is raised on the fake and only posted, and
 * DeliverPosted runs it as the window's loop would. Timers are fired with ExpireTimer rather than
 * waited for, and rig.now is moved forward in place of wall time. CardRig adds a card of three
 * recordings.
 */
#include "PlaybackFakes.h"

#include "support/TempFolder.h"
#include "support/qt/ExpireTimer.h"

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

// StartVariant must be registered as a metatype before QTest can use it as a data column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(StartVariant)

namespace {

// Writes a small file so the path exists on disk, then returns the path so it can go straight into
// a list.
std::string Touch(const std::string& path)
{
    std::ofstream(path) << "video";
    return path;
}

// Delivers what the players' threads posted, as the window's event loop would.
void DeliverPosted()
{
    QCoreApplication::sendPostedEvents();
}

// Three recordings on a card; the first has its second-camera file beside it.
struct CardRig : PlaybackRig {
    fixtures::TempFolder card;
    CardRig()
    {
        // files[0] to files[2] are the three rows; groupFirstFiles gives group 0 its start at file
        // 0 and group 1 its start at file 2.
        library.files = {Touch(card / "0001F.MOV"), Touch(card / "0002F.MOV"), Touch(card / "0003F.MOV")};
        // Only the first recording has a rear-camera file, so starts of the other two must drop
        // the partner.
        Touch(card / "0001R.MOV");
        library.groupFirstFiles = {0, 2};
        // A picture height of 1080 sizes the rate text at 108, as RateTextIsSizedToThePicture
        // shows.
        library.pictureHeight = 1080;
        // Playback is set up first and the journal cleared after it, so that each test sees only
        // the calls its own actions caused.
        controller.InitPlayback();
        journal.Clear();
    }
};

} // namespace

// Each private slot is one test; a slot ending in _data fills the table of rows its namesake is
// run with.
class CPlaybackControllerTest : public QObject {
    Q_OBJECT

private slots:
    void StartUpBindsUsablePlayersAndWarnsOfOthers_data();
    void StartUpBindsUsablePlayersAndWarnsOfOthers();
    void StartFileVariants_data();
    void StartFileVariants();
    void StartPlaysPrimaryThenItsPartner();
    void PartnerIsDroppedWhenThereIsNone();
    void GroupStartPlaysTheGroupsFirstFile();
    void RefusedListStartStopsAndStartsNothing();
    void ADamagedRecordingIsSelectedButNotPlayed_data();
    void ADamagedRecordingIsSelectedButNotPlayed();
    void UnreadableTelemetryIsToldAndNothingPlays();
    void ListStartsWaitForTheFirstTimeReport();
    void BusyGuardLapsesAfterItsTimer();
    void DeferredStartComesHalfASecondLater();
    void PlayTogglesEachPlayerByItsOwnState();
    void PlayWithoutFilesOnlyResetsTheButton();
    void StopRewindsAndReturnsToNormalSpeed();
    void RateSteps_data();
    void RateSteps();
    void RateTextIsSizedToThePicture_data();
    void RateTextIsSizedToThePicture();
    void RateTextIsRepeatedAfterAStart();
    void SeekTargetWaitsForTheSeekTimer_data();
    void SeekTargetWaitsForTheSeekTimer();
    void DraggingMovesTheInstrumentsAtOnce();
    void PendingSeekHoldsTheSliderAndPlayerEventsDropIt();
    void TimeReportedWhileAJumpWaitsIsNeverHandedOver();
    void TimeReportsDriveTelemetryFromThePlayerThread();
    void TimeReportQueuedBeforeStopDoesNothing();
    void ReportsOfAnEarlierMediaDoNothing();
    void InstrumentsFollowEveryGpsRecordBetweenReports_data();
    void InstrumentsFollowEveryGpsRecordBetweenReports();
    void LateReportAfterAJumpBackDoesNotHoldTheInstruments();
    void CursorGlidesWhateverTheGpsRate_data();
    void CursorGlidesWhateverTheGpsRate();
    void InstrumentClockStops_data();
    void InstrumentClockStops();
    void NoInstrumentTimerWhileNothingPlays();
    void PlayStateAndErrorReports();
    void EndOfRecordingMovesOn_data();
    void EndOfRecordingMovesOn();
    void EndWithoutAutoNextHoldsAtTheStart();
    void VolumeAndMuteConcernOnlyThePrimary();
    void PlayFileFromAMoment();
    void StopForgetsAPlayFromAMoment();
    void PlayFromHereWhilePausedPlaysWithTheSliderThere();
    void RenamedPlayingFileIsTakenUpUnderItsNewName_data();
    void RenamedPlayingFileIsTakenUpUnderItsNewName();
    void DeletedPlayingFileIsForgotten();
};

void CPlaybackControllerTest::StartUpBindsUsablePlayersAndWarnsOfOthers_data()
{
    QTest::addColumn<bool>("primaryUsable");
    QTest::addColumn<bool>("partnerUsable");
    // The warning count equals the number of unusable players.
    QTest::addColumn<int>("warnings");
    QTest::newRow("both players") << true << true << 0;
    QTest::newRow("no partner") << true << false << 1;
    QTest::newRow("no library at all") << false << false << 2;
}

void CPlaybackControllerTest::StartUpBindsUsablePlayersAndWarnsOfOthers()
{
    QFETCH(bool, primaryUsable);
    QFETCH(bool, partnerUsable);
    QFETCH(int, warnings);
    PlaybackRig rig;
    rig.primary.usable = primaryUsable;
    rig.partner.usable = partnerUsable;

    rig.controller.InitPlayback();

    QCOMPARE(rig.window.unusableWarnings, warnings);
    for (const FakePlayer* player : {&rig.primary, &rig.partner}) {
        const bool usable = player->usable;
        // Only a usable player is given a callback, a rate of 1.0, its window and a volume.
        QCOMPARE(player->callback != nullptr, usable);
        QCOMPARE(player->rate, usable ? std::optional(1.0f) : std::nullopt);
    }
    QCOMPARE(rig.primary.window, primaryUsable ? &rig.primaryWindow : nullptr);
    QCOMPARE(rig.partner.window, partnerUsable ? &rig.partnerWindow : nullptr);
    // The primary gets volume 200 and the partner gets 0, so only the front camera is heard.
    QCOMPARE(rig.primary.volume, primaryUsable ? std::optional(200) : std::nullopt);
    QCOMPARE(rig.partner.volume, partnerUsable ? std::optional(0) : std::nullopt);
    // No timer runs before there is something for it to do.
    for (const QTimer* timer : {&rig.controller.SeekTimer(), &rig.controller.DeferredStartTimer(),
                                &rig.controller.RateMarqueeTimer(), &rig.controller.BusyOpeningTimer(),
                                &rig.controller.InstrumentTimer()})
        QVERIFY(!timer->isActive());
}

void CPlaybackControllerTest::StartFileVariants_data()
{
    QTest::addColumn<StartVariant>("variant");
    QTest::addColumn<bool>("stopsFirst");
    QTest::addColumn<bool>("settles");
    QTest::addColumn<bool>("raisesBusy");
    QTest::addColumn<bool>("showsSurface");
    QTest::addColumn<bool>("setsPlayButton");
    QTest::addColumn<bool>("repeatsRateText");
    // Open sets the play button and shows no rate text. Next and Wrap leave the surface alone.
    // Group and File stop both players, settle for 200 ms and raise the busy guard. Wrap stops
    // without settling.
    QTest::newRow("open") << StartVariant::Open << false << false << false << true << true << false;
    QTest::newRow("deferred") << StartVariant::Deferred << false << false << false << true << false << true;
    QTest::newRow("group") << StartVariant::Group << true << true << true << true << false << true;
    QTest::newRow("file") << StartVariant::File << true << true << true << true << false << true;
    QTest::newRow("next") << StartVariant::Next << false << false << false << false << false << true;
    QTest::newRow("wrap") << StartVariant::Wrap << true << false << false << false << false << false;
}

void CPlaybackControllerTest::StartFileVariants()
{
    QFETCH(StartVariant, variant);
    QFETCH(bool, stopsFirst);
    QFETCH(bool, settles);
    QFETCH(bool, raisesBusy);
    QFETCH(bool, showsSurface);
    QFETCH(bool, setsPlayButton);
    QFETCH(bool, repeatsRateText);
    CardRig rig;

    rig.controller.StartFile(0, variant);

    const Journal& journal = rig.journal;
    // The position of the open call is kept so the stops can be checked to come before it.
    const int opened = journal.IndexOf("primary.OpenMedia " + rig.library.files[0]);
    QVERIFY(opened >= 0);
    QCOMPARE(journal.Has("primary.Stop") && journal.Has("partner.Stop"), stopsFirst);
    if (stopsFirst)
        QVERIFY(journal.IndexOf("primary.Stop") < opened);
    QCOMPARE(journal.Has("wait 200"), settles);
    QCOMPARE(rig.controller.IsBusyOpening(), raisesBusy);
    QCOMPARE(rig.controller.BusyOpeningTimer().isActive(), raisesBusy);
    QCOMPARE(journal.Has("primarySurface.Show"), showsSurface);
    QCOMPARE(rig.playButton.altShown, setsPlayButton ? std::optional(true) : std::nullopt);
    QCOMPARE(rig.controller.RateMarqueeTimer().isActive(), repeatsRateText);
    // A start that repeats the rate text sends it once at once; later repeats come from
    // RateMarqueeTimer.
    QCOMPARE(rig.primary.marquees.size(), repeatsRateText ? 1u : 0u);
    QVERIFY(rig.primary.playing);
}

void CPlaybackControllerTest::StartPlaysPrimaryThenItsPartner()
{
    CardRig rig;

    rig.controller.StartFile(0, StartVariant::Open);

    const std::string front = rig.library.files[0];
    const std::string partner = rig.card / "0001R.MOV";
    // The primary is fully opened and playing before the partner's surface, media and play come,
    // and the telemetry is opened before the primary's media.
    const std::vector<std::string> expected = {
        "library.SelectFile 0",  "primarySurface.Show",       "library.OpenTelemetry 0", "primary.OpenMedia " + front,
        "window.FitVideoSurfaces", "primary.Play",            "partnerSurface.Show",     "partner.OpenMedia " + partner,
        "partner.Play",
    };
    QCOMPARE(rig.journal.entries, expected);
    QCOMPARE(rig.controller.CurrentPath(), front);
    QCOMPARE(rig.partner.window, &rig.partnerWindow);
}

// The File variant would normally raise the busy guard, but an unreadable track ends the start
// before that, with an error shown instead of an open.
void CPlaybackControllerTest::UnreadableTelemetryIsToldAndNothingPlays()
{
    CardRig rig;
    rig.library.telemetryReadable = false;

    rig.controller.StartFile(0, StartVariant::File);

    QVERIFY(rig.journal.Has("window.ShowReadError " + rig.library.files[0]));
    QVERIFY(!rig.journal.Has("primary.OpenMedia " + rig.library.files[0]));
    QVERIFY(!rig.primary.playing);
    QVERIFY(!rig.controller.IsBusyOpening());
}

void CPlaybackControllerTest::PartnerIsDroppedWhenThereIsNone()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    QVERIFY(!rig.partner.mediaPath.empty());

    rig.controller.StartFile(1, StartVariant::Next);
    // File 1 has no rear-camera file, so the partner player is recreated and left without media.
    QVERIFY(rig.journal.Has("partner.Recreate 0"));
    QVERIFY(rig.partner.mediaPath.empty());

    // Without its window the partner is never looked for.
    rig.partnerSurface.window = nullptr;
    rig.journal.Clear();
    rig.controller.StartFile(0, StartVariant::Next);
    QVERIFY(rig.journal.Has("partner.Recreate 0"));
    QVERIFY(!rig.journal.Has("partner.OpenMedia " + rig.card / "0001R.MOV"));
}

void CPlaybackControllerTest::GroupStartPlaysTheGroupsFirstFile()
{
    CardRig rig;

    // A group start asks the library to select the group and plays whatever file the library makes
    // current, here file 2.
    rig.controller.OnPlayGroup(1);

    QVERIFY(rig.journal.Has("library.SelectGroup 1"));
    QVERIFY(rig.journal.Has("primary.OpenMedia " + rig.library.files[2]));
    QCOMPARE(rig.library.currentFile, 2);
}

void CPlaybackControllerTest::RefusedListStartStopsAndStartsNothing()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.journal.Clear();

    // File 7 is past the three rows. Together the two refused starts must leave the playing file
    // stopped and start nothing.
    rig.controller.OnPlayFile(7);
    // An unknown group leaves the library without a current file here.
    rig.library.currentFile = -1;
    rig.controller.OnPlayGroup(5);

    QVERIFY(rig.journal.Has("primary.Stop"));
    QVERIFY(!rig.journal.Has("primary.Play"));
    QVERIFY(!rig.controller.IsBusyOpening());
}

void CPlaybackControllerTest::ADamagedRecordingIsSelectedButNotPlayed_data()
{
    QTest::addColumn<StartVariant>("variant");
    QTest::newRow("open") << StartVariant::Open;
    QTest::newRow("file") << StartVariant::File;
    QTest::newRow("next") << StartVariant::Next;
}

void CPlaybackControllerTest::ADamagedRecordingIsSelectedButNotPlayed()
{
    QFETCH(StartVariant, variant);
    CardRig rig;
    // File 1 is marked damaged in the fake library.
    rig.library.damaged = {1};

    rig.controller.StartFile(1, variant);

    QVERIFY(rig.journal.Has("library.SelectFile 1"));
    QVERIFY(rig.journal.Has("primary.Stop"));
    // A damaged recording is still selected and the old one stopped, but no telemetry or media is
    // opened, and the play button goes back to its first face.
    QVERIFY(!rig.journal.Has("library.OpenTelemetry 1"));
    QVERIFY(!rig.journal.Has("primary.OpenMedia " + rig.library.files[1]));
    QVERIFY(!rig.journal.Has("primary.Play"));
    QVERIFY(!rig.controller.IsBusyOpening());
    QCOMPARE(rig.playButton.altShown, std::optional(false));
}

void CPlaybackControllerTest::ListStartsWaitForTheFirstTimeReport()
{
    CardRig rig;
    // A start from the list raises the busy guard until the new media reports its first time.
    rig.controller.OnPlayFile(1);
    QVERIFY(rig.controller.IsBusyOpening());
    rig.journal.Clear();

    // A second double-click before the first picture does nothing, nor does "no row".
    rig.controller.OnPlayFile(2);
    rig.controller.OnPlayGroup(0);
    rig.controller.OnPlayFile(-1);
    // While the guard is up, every list start is ignored without any call.
    QVERIFY(rig.journal.entries.empty());

    rig.primary.Raise(PLAYER_TIME_CHANGED, 40);
    DeliverPosted();
    QVERIFY(!rig.controller.IsBusyOpening());
    // The guard's timer has nothing left to do.
    QVERIFY(!rig.controller.BusyOpeningTimer().isActive());
    // An index of -1 is ignored even with the guard down.
    rig.controller.OnPlayFile(-1);
    QVERIFY(rig.journal.entries.empty());
    rig.controller.OnPlayFile(2);
    QVERIFY(rig.journal.Has("primary.OpenMedia " + rig.library.files[2]));
}

void CPlaybackControllerTest::BusyGuardLapsesAfterItsTimer()
{
    CardRig rig;
    // Raising the guard by hand starts its timer.
    rig.controller.SetBusyOpening(true);
    QVERIFY(rig.controller.BusyOpeningTimer().isActive());

    // The timer's expiry alone lowers the guard, without any time report.
    ExpireTimer(rig.controller.BusyOpeningTimer());

    QVERIFY(!rig.controller.IsBusyOpening());
    QVERIFY(!rig.controller.BusyOpeningTimer().isActive());
}

void CPlaybackControllerTest::DeferredStartComesHalfASecondLater()
{
    CardRig rig;
    // A deferred start is a single-shot of 500 ms, and nothing plays before it fires.
    rig.controller.DeferStart(1);
    const QTimer& timer = rig.controller.DeferredStartTimer();
    QVERIFY(timer.isActive());
    QVERIFY(timer.isSingleShot());
    QCOMPARE(timer.intervalAsDuration(), 500ms);
    QVERIFY(!rig.journal.Has("primary.Play"));

    ExpireTimer(timer);

    QVERIFY(rig.journal.Has("primary.OpenMedia " + rig.library.files[1]));
    QVERIFY(!timer.isActive());
}

void CPlaybackControllerTest::PlayTogglesEachPlayerByItsOwnState()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    // Each player's own state decides what PLAY does to it: the primary, which is playing, is
    // paused, while the stopped partner has its surface shown and is played.
    rig.partner.playing = false;  // stopped on its own, shorter than the front recording
    rig.cursor.stopped = true;
    // A scroll leaves a pending jump, and PLAY must drop it; the cursor, marked stopped, must be
    // set moving again.
    rig.positionSlider.position = 300;
    rig.controller.OnPositionScroll();
    rig.journal.Clear();

    rig.controller.OnPlay();

    QCOMPARE(rig.journal.entries, (std::vector<std::string>{"primary.Pause", "partnerSurface.Show", "partner.Play"}));
    QCOMPARE(rig.controller.PendingSeek(), std::nullopt);
    QCOMPARE(rig.cursor.stopped, std::optional(false));

    rig.journal.Clear();
    // On the second press the paused primary plays again and the playing partner pauses; resuming
    // also starts the rate text repeats.
    rig.controller.OnPlay();
    QCOMPARE(rig.journal.entries,
             (std::vector<std::string>{"primarySurface.Show", "primary.Play", "partner.Pause"}));
    QVERIFY(rig.controller.RateMarqueeTimer().isActive());
}

void CPlaybackControllerTest::PlayWithoutFilesOnlyResetsTheButton()
{
    PlaybackRig rig;
    rig.controller.InitPlayback();

    // With no files there is nothing to play, so only the button is reset and no player is called.
    rig.controller.OnPlay();

    QCOMPARE(rig.playButton.altShown, std::optional(false));
    QVERIFY(rig.journal.entries.empty());
}

void CPlaybackControllerTest::StopRewindsAndReturnsToNormalSpeed()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    // Three faster steps and a pending jump must both be undone by STOP.
    for (int press = 0; press < 3; ++press)
        rig.controller.OnFast();
    rig.positionSlider.position = 640;
    rig.controller.OnPositionScroll();

    rig.controller.OnStop();

    QCOMPARE(rig.controller.PendingSeek(), std::nullopt);
    QCOMPARE(rig.playButton.altShown, std::optional(false));
    QVERIFY(!rig.primary.playing);
    QVERIFY(!rig.partner.playing);
    // Index 7 is the 1.0 X step of the rate table.
    QCOMPARE(rig.controller.RateIndex(), 7);
    QCOMPARE(rig.primary.rate, std::optional(1.0f));
    QCOMPARE(rig.partner.rate, std::optional(1.0f));
    // The speed text of the faster rate must not stay on the stopped pictures.
    QVERIFY(!rig.primary.marquees.back().enable);
    QVERIFY(!rig.partner.marquees.back().enable);
    // Stopping rewinds the slider and the cursor to 0, marks the cursor stopped and hides both
    // surfaces.
    QCOMPARE(rig.positionSlider.position, 0);
    QCOMPARE(rig.cursor.position, std::optional<std::int64_t>(0));
    QCOMPARE(rig.cursor.stopped, std::optional(true));
    QVERIFY(!rig.primarySurface.shown);
    QVERIFY(!rig.partnerSurface.shown);
}

void CPlaybackControllerTest::RateSteps_data()
{
    QTest::addColumn<int>("fast");
    QTest::addColumn<int>("slow");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("rate");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("shown");
    // Each OnFast moves the index up one from 7 and each OnSlow moves it down one, through 1.2,
    // 1.8, 2.0 and up to 4.0 at 17, or down to 0.3 at 0. Eleven fast presses would reach 18 and
    // eight slow presses -1, so the ends hold. At 1.0 the text is kept but hidden.
    QTest::newRow("one faster") << 1 << 0 << 8 << 1.2f << "1.2 X" << true;
    QTest::newRow("four faster") << 4 << 0 << 11 << 1.8f << "1.8 X" << true;
    QTest::newRow("five faster is double") << 5 << 0 << 12 << 2.0f << "2.0 X" << true;
    QTest::newRow("there and back") << 5 << 5 << 7 << 1.0f << "1.0 X" << false;
    QTest::newRow("one slower") << 0 << 1 << 6 << 0.9f << "0.9 X" << true;
    QTest::newRow("fastest holds") << 11 << 0 << 17 << 4.0f << "4.0 X" << true;
    QTest::newRow("slowest holds") << 0 << 8 << 0 << 0.3f << "0.3 X" << true;
}

void CPlaybackControllerTest::RateSteps()
{
    QFETCH(int, fast);
    QFETCH(int, slow);
    QFETCH(int, index);
    QFETCH(float, rate);
    QFETCH(QString, label);
    QFETCH(bool, shown);
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);

    for (int press = 0; press < fast; ++press)
        rig.controller.OnFast();
    for (int press = 0; press < slow; ++press)
        rig.controller.OnSlow();

    QCOMPARE(rig.controller.RateIndex(), index);
    // Both players get the same rate and the same text.
    for (const FakePlayer* player : {&rig.primary, &rig.partner}) {
        QCOMPARE(player->rate, std::optional(rate));
        QCOMPARE(QString::fromStdString(player->marquees.back().text), label);
        QCOMPARE(player->marquees.back().enable, shown);
    }
}

void CPlaybackControllerTest::RateTextIsSizedToThePicture_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("size");
    // The text size is a tenth of the picture height when the height is known and above 0, so 1080
    // gives 108 and 360 gives 36; otherwise it is 48.
    QTest::newRow("1080 lines") << true << 1080 << 108;
    QTest::newRow("360 lines") << true << 360 << 36;
    QTest::newRow("height 0") << true << 0 << 48;
    QTest::newRow("no current file") << false << 720 << 48;
}

void CPlaybackControllerTest::RateTextIsSizedToThePicture()
{
    QFETCH(bool, known);
    QFETCH(int, height);
    QFETCH(int, size);
    CardRig rig;
    rig.library.pictureKnown = known;
    rig.library.pictureHeight = height;

    // A rate step without any start still sends text to both players, sized from the library's
    // picture.
    rig.controller.OnSlow();

    QCOMPARE(rig.primary.marquees.back().size, size);
    QCOMPARE(rig.partner.marquees.back().size, size);
}

void CPlaybackControllerTest::RateTextIsRepeatedAfterAStart()
{
    CardRig rig;
    // The rate is set to 1.2 before the start, so a start that repeats the text has something to
    // repeat.
    rig.controller.OnFast();
    rig.controller.StartFile(1, StartVariant::Next);
    // The marquee sent by the start itself is cleared so that only the timer's repeats are
    // counted.
    rig.primary.marquees.clear();

    int ticks = 0;
    // The cap of 100 ticks turns a timer that never stops into a failed check instead of a hang.
    while (rig.controller.RateMarqueeTimer().isActive() && ticks < 100) {
        ExpireTimer(rig.controller.RateMarqueeTimer());
        ++ticks;
    }

    // With the one at the start, twelve times in about 3.3 s.
    QCOMPARE(ticks, 11);
    QCOMPARE(rig.primary.marquees.size(), 11u);
    QCOMPARE(rig.primary.marquees.back().text, std::string("1.2 X"));
}

void CPlaybackControllerTest::SeekTargetWaitsForTheSeekTimer_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("slider");
    QTest::addColumn<qint64>("target");
    // Whole milliseconds per slider step: 59 999 ms gives 59 per step.
    QTest::newRow("middle of 59 999 ms") << qint64(59'999) << 500 << qint64(29'500);
    QTest::newRow("end of a minute") << qint64(60'000) << 1000 << qint64(60'000);
    QTest::newRow("very start") << qint64(60'000) << 0 << qint64(0);
}

void CPlaybackControllerTest::SeekTargetWaitsForTheSeekTimer()
{
    QFETCH(qint64, length);
    QFETCH(int, slider);
    QFETCH(qint64, target);
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.primary.length = length;
    rig.positionSlider.position = slider;

    QVERIFY(!rig.controller.SeekTimer().isActive());
    // Scrolling only stores the target and starts the 500 ms seek timer; no player jumps yet.
    rig.controller.OnPositionScroll();
    QVERIFY(rig.primary.seeks.empty());
    QVERIFY(rig.controller.SeekTimer().isActive());
    QCOMPARE(rig.controller.SeekTimer().intervalAsDuration(), 500ms);
    // On expiry both players jump and the route is driven once, with the pending target cleared.
    ExpireTimer(rig.controller.SeekTimer());

    const std::vector<std::int64_t> once = {target};
    QCOMPARE(rig.primary.seeks, once);
    QCOMPARE(rig.partner.seeks, once);
    QCOMPARE(rig.library.drivenRoutes, once);
    QCOMPARE(rig.controller.PendingSeek(), std::nullopt);
    // Another target within the half second waits for the next tick; a tick
    // with none ends the timer.
    QVERIFY(rig.controller.SeekTimer().isActive());
    ExpireTimer(rig.controller.SeekTimer());
    QCOMPARE(rig.primary.seeks, once);
    QVERIFY(!rig.controller.SeekTimer().isActive());
}

void CPlaybackControllerTest::DraggingMovesTheInstrumentsAtOnce()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    // GPS has no fix from 20 s to 40 s in the fake library's track.
    rig.library.noFixFrom = 20'000;
    rig.library.noFixUntil = 40'000;
    rig.window.mapPanelOn = true;
    rig.positionSlider.position = 500;

    // A drag request moves the instruments at once. Slider 500 of a 60 000 ms recording is 30 000
    // ms, which falls inside the no-fix span, so the indicator goes out; the curve is shown, and
    // the map too because its panel is on.
    rig.controller.OnSeekRequest();

    QCOMPARE(rig.library.telemetry.size(), 1u);
    QCOMPARE(rig.library.telemetry[0].ms, 30'000);
    QVERIFY(rig.library.telemetry[0].curveShown);
    QVERIFY(rig.library.telemetry[0].mapShown);
    QCOMPARE(rig.gpsIndicator.fix, std::optional(false));
    QCOMPARE(rig.controller.PendingSeek(), std::optional<std::int64_t>(30'000));

    // A recording of unknown length cannot be jumped in.
    rig.primary.length = -1;
    // The first target is used up before the next request, so the check below sees only what the
    // request with length -1 leaves.
    ExpireTimer(rig.controller.SeekTimer());
    rig.controller.OnSeekRequest();
    QCOMPARE(rig.controller.PendingSeek(), std::nullopt);
}

void CPlaybackControllerTest::PendingSeekHoldsTheSliderAndPlayerEventsDropIt()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    // Each of these player events must drop a pending jump.
    for (const int event : {PLAYER_OPENING, PLAYER_PAUSED, PLAYER_END_REACHED}) {
        rig.positionSlider.position = 250;
        rig.controller.OnPositionScroll();

        // A report of 45 000 ms would put the slider at 750, but the pending target holds it at
        // 250.
        rig.primary.Raise(PLAYER_TIME_CHANGED, 45'000);
        DeliverPosted();
        QCOMPARE(rig.positionSlider.position, 250);

        rig.primary.Raise(event);
        DeliverPosted();
        QCOMPARE(rig.controller.PendingSeek(), std::nullopt);
        // The dropped target leaves the seek timer nothing to apply.
        ExpireTimer(rig.controller.SeekTimer());
        QVERIFY(rig.primary.seeks.empty());
    }

    // A jump asked for after a report was posted but before it arrives wins too.
    rig.positionSlider.position = 0;
    rig.primary.Raise(PLAYER_TIME_CHANGED, 45'000);
    rig.positionSlider.position = 600;
    rig.controller.OnPositionScroll();
    DeliverPosted();
    QCOMPARE(rig.positionSlider.position, 600);
}

// The player's thread keeps a time it reports while a jump waits: handed
// over, it would pull the slider back once the jump is applied.
void CPlaybackControllerTest::TimeReportedWhileAJumpWaitsIsNeverHandedOver()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.positionSlider.position = 250;
    rig.controller.OnPositionScroll();
    rig.library.telemetry.clear();

    // The report is raised before the timer applies the 15 000 ms jump but delivered after it;
    // left to act, it would move the slider to 750.
    rig.primary.Raise(PLAYER_TIME_CHANGED, 45'000);
    ExpireTimer(rig.controller.SeekTimer());
    DeliverPosted();

    QCOMPARE(rig.primary.seeks, std::vector<std::int64_t>{15'000});
    QCOMPARE(rig.positionSlider.position, 250);
    // No instrument update comes from the stale report.
    QVERIFY(rig.library.telemetry.empty());
}

void CPlaybackControllerTest::TimeReportsDriveTelemetryFromThePlayerThread()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.primary.length = 59'999;
    rig.library.noFixFrom = 2'000;
    rig.library.noFixUntil = 3'000;
    // The guard is raised so that lowering it on delivery can be seen.
    rig.controller.SetBusyOpening(true);

    std::thread([&] { rig.primary.Raise(PLAYER_TIME_CHANGED, 2'500); }).join();
    QVERIFY(rig.library.telemetry.empty());  // nothing happens on the player's thread
    QVERIFY(rig.controller.IsBusyOpening());
    DeliverPosted();
    QVERIFY(!rig.controller.IsBusyOpening());

    QCOMPARE(rig.library.telemetry.size(), 1u);
    QCOMPARE(rig.library.telemetry[0].ms, 2'500);
    QCOMPARE(rig.gpsIndicator.fix, std::optional(false));
    // The time falls in the 2 s to 3 s span without a fix, so the indicator is out.
    QCOMPARE(rig.positionSlider.position, 41);  // 2 500 / 59 999 of 1000, truncated

    std::thread([&] { rig.primary.Raise(PLAYER_TIME_CHANGED, 59'999); }).join();
    DeliverPosted();
    QCOMPARE(rig.gpsIndicator.fix, std::optional(true));
    // At the full length of 59 999 ms the slider reaches 1000, and the fix is back.
    QCOMPARE(rig.positionSlider.position, 1000);

    // Opening and stopping put the indicator out until the next report.
    std::thread([&] { rig.primary.Raise(PLAYER_OPENING); }).join();
    DeliverPosted();
    QCOMPARE(rig.gpsIndicator.fix, std::optional(false));
    // The indicator is switched on by hand so that the stop report is seen putting it out.
    rig.gpsIndicator.fix = true;
    rig.primary.Stop();
    std::thread([&] { rig.primary.Raise(PLAYER_STOPPED); }).join();
    DeliverPosted();
    QCOMPARE(rig.gpsIndicator.fix, std::optional(false));
}

void CPlaybackControllerTest::TimeReportQueuedBeforeStopDoesNothing()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    // The report is posted before the stop and delivered after it.
    rig.primary.Raise(PLAYER_TIME_CHANGED, 30'000);

    rig.controller.OnStop();
    DeliverPosted();

    // The curves stay stopped with the cursor at 0; speed, compass, map and indicator are not touched.
    QVERIFY(rig.library.telemetry.empty());
    QCOMPARE(rig.cursor.stopped, std::optional(true));
    QCOMPARE(rig.cursor.position, std::optional<std::int64_t>(0));
    // The indicator keeps the unset value it had, because it was never called.
    QCOMPARE(rig.gpsIndicator.fix, std::nullopt);
    QCOMPARE(rig.positionSlider.position, 0);
    // The late report must not start the instrument clock either.
    QVERIFY(!rig.controller.InstrumentTimer().isActive());
}

void CPlaybackControllerTest::ReportsOfAnEarlierMediaDoNothing()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    // Every report here belongs to media 0, but none is delivered before file 1 is started.
    for (const int event : {PLAYER_TIME_CHANGED, PLAYER_PLAYING, PLAYER_ENCOUNTERED_ERROR, PLAYER_OPENING,
                            PLAYER_END_REACHED})
        rig.primary.Raise(event, 30'000);
    rig.primary.Stop();
    rig.primary.Raise(PLAYER_STOPPED);

    rig.controller.StartFile(1, StartVariant::Next);
    // The guard, indicator and button are set so that any work done by a stale report would show.
    rig.controller.SetBusyOpening(true);
    rig.gpsIndicator.fix = true;
    rig.playButton.altShown.reset();
    rig.journal.Clear();
    DeliverPosted();

    QVERIFY(rig.library.telemetry.empty());
    QCOMPARE(rig.positionSlider.position, 0);
    // A stale time report must not lower the guard of the new start.
    QVERIFY(rig.controller.IsBusyOpening());
    QCOMPARE(rig.playButton.altShown, std::nullopt);
    QCOMPARE(rig.window.playerErrors, 0);
    QCOMPARE(rig.gpsIndicator.fix, std::optional(true));
    QVERIFY(rig.journal.entries.empty());  // the end report started nothing

    // The same report of the media now playing does its work.
    rig.primary.Raise(PLAYER_TIME_CHANGED, 30'000);
    DeliverPosted();
    QCOMPARE(rig.library.telemetry.size(), 1u);
    // 30 000 of a 60 000 ms recording is slider 500, which shows the same report acts once it
    // belongs to the playing media.
    QCOMPARE(rig.positionSlider.position, 500);
    QVERIFY(!rig.controller.IsBusyOpening());
}

void CPlaybackControllerTest::InstrumentsFollowEveryGpsRecordBetweenReports_data()
{
    QTest::addColumn<int>("rateSteps");
    QTest::addColumn<double>("rate");
    QTest::newRow("1.0 X") << 0 << 1.0;
    QTest::newRow("2.0 X") << 5 << 2.0;
    QTest::newRow("0.7 X") << -3 << 0.7;
}

void CPlaybackControllerTest::InstrumentsFollowEveryGpsRecordBetweenReports()
{
    QFETCH(int, rateSteps);
    QFETCH(double, rate);
    CardRig rig;  // a 10 Hz track
    rig.controller.StartFile(0, StartVariant::Open);
    // Five faster steps reach 2.0 X and three slower ones reach 0.7 X.
    for (int step = 0; step < std::abs(rateSteps); ++step)
        rateSteps > 0 ? rig.controller.OnFast() : rig.controller.OnSlow();
    // Two reports half a second apart, as the player sends them.
    const auto playerTime = [&](std::chrono::milliseconds wall) {
        return 1'000 + static_cast<double>(wall.count()) * rate;
    };
    rig.primary.Raise(PLAYER_TIME_CHANGED, 1'000);
    DeliverPosted();
    rig.now += 500ms;
    rig.primary.Raise(PLAYER_TIME_CHANGED, static_cast<std::int64_t>(playerTime(500ms)));
    DeliverPosted();
    // After two reports the instruments run on their own clock between reports.
    QVERIFY(rig.controller.InstrumentTimer().isActive());
    // The 100 ms record last shown before the measured second.
    const std::int64_t firstRecord = rig.library.telemetry.back().ms / 100;
    rig.library.telemetry.clear();

    // One second with one more report halfway, ticking far more often than the timer would.
    for (auto wall = 505ms; wall <= 1'500ms; wall += 5ms) {
        rig.now += 5ms;
        ExpireTimer(rig.controller.InstrumentTimer());
        if (wall == 1'000ms) {
            rig.primary.Raise(PLAYER_TIME_CHANGED, static_cast<std::int64_t>(playerTime(wall)));
            DeliverPosted();
        }
        if (!rig.library.telemetry.empty()) {
            const double shown = static_cast<double>(rig.library.telemetry.back().ms);
            // What is shown is never ahead of the player and never a whole record behind it.
            QVERIFY(shown <= playerTime(wall) && shown > playerTime(wall) - 100);
        }
    }

    // Every record in order, none left out: 10 a second of recording.
    const auto& shown = rig.library.telemetry;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        QVERIFY(shown[i].ms > shown[i - 1].ms);
        // Times only rise, and from one update to the next at most one record is passed.
        QVERIFY(shown[i].ms / 100 - shown[i - 1].ms / 100 <= 1);
    }
    QVERIFY(shown.front().ms / 100 - firstRecord <= 1);
    // One wall second at rate r covers 10 * r records: 20 at 2.0 X and 7 at 0.7 X.
    QCOMPARE(static_cast<double>(shown.back().ms / 100 - firstRecord), std::round(10 * rate));
}

// Playing from 10 s, the slider is taken back to 2 s; the player's next
// report still comes from the old place, the ones after it from 2 s on.
void CPlaybackControllerTest::LateReportAfterAJumpBackDoesNotHoldTheInstruments()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    // Two reports half a second apart, 9 500 and then 10 000, get the instrument clock running.
    rig.primary.Raise(PLAYER_TIME_CHANGED, 9'500);
    DeliverPosted();
    rig.now += 500ms;
    rig.primary.Raise(PLAYER_TIME_CHANGED, 10'000);
    DeliverPosted();
    // 33 steps of 60 ms is 1 980 ms.
    rig.positionSlider.position = 33;  // 1 980 ms of the minute
    rig.controller.OnPositionScroll();
    ExpireTimer(rig.controller.SeekTimer());

    const auto report = [&](std::chrono::milliseconds after, std::int64_t ms) {
        rig.now += after;
        rig.primary.Raise(PLAYER_TIME_CHANGED, ms);
        DeliverPosted();
    };
    // A late report from before the jump, then reports from the new place.
    report(100ms, 10'100);
    report(300ms, 2'000);
    report(500ms, 2'500);
    report(500ms, 3'000);
    rig.now += 100ms;
    ExpireTimer(rig.controller.InstrumentTimer());

    // 100 ms after the 3 000 ms report at 1.0 X, the instruments show 3 100, so the late 10 100
    // report did not keep them from going back.
    QCOMPARE(rig.library.telemetry.back().ms, 3'100);
    // 3 000 of 60 000 ms is slider 50.
    QCOMPARE(rig.positionSlider.position, 50);
}

void CPlaybackControllerTest::CursorGlidesWhateverTheGpsRate_data()
{
    QTest::addColumn<double>("recordsPerSecond");
    QTest::addColumn<int>("slowerSteps");
    QTest::addColumn<double>("rate");
    // Slow or missing GPS must not slow the cursor; seven slower steps reach 0.3 X.
    QTest::newRow("1 Hz track") << 1.0 << 0 << 1.0;
    QTest::newRow("no GPS") << 0.0 << 0 << 1.0;
    QTest::newRow("10 Hz track at 0.3 X") << 10.0 << 7 << 0.3;
}

void CPlaybackControllerTest::CursorGlidesWhateverTheGpsRate()
{
    QFETCH(double, recordsPerSecond);
    QFETCH(int, slowerSteps);
    QFETCH(double, rate);
    CardRig rig;
    rig.library.gpsRecordsPerSecond = recordsPerSecond;
    rig.controller.StartFile(0, StartVariant::Open);
    for (int step = 0; step < slowerSteps; ++step)
        rig.controller.OnSlow();
    rig.primary.Raise(PLAYER_TIME_CHANGED, 1'000);
    DeliverPosted();
    rig.library.telemetry.clear();

    // Two seconds of the window's event loop: each instrument tick when its
    // timer is due, a time report every half second.
    std::vector<std::chrono::milliseconds> moves;
    auto wall = 0ms;
    auto nextReport = 500ms;
    // The step goes to whichever comes first, the instrument timer's next tick or the next
    // half-second report, so the timer's own interval is what is tested.
    while (wall < 2'000ms) {
        // The clock must keep running for the whole two seconds.
        QVERIFY(rig.controller.InstrumentTimer().isActive());
        const auto next = std::min(wall + rig.controller.InstrumentTimer().intervalAsDuration(), nextReport);
        rig.now += next - wall;
        wall = next;
        const std::size_t shown = rig.library.telemetry.size();
        if (wall == nextReport) {
            const double playerMs = 1'000 + static_cast<double>(wall.count()) * rate;
            rig.primary.Raise(PLAYER_TIME_CHANGED, static_cast<std::int64_t>(playerMs));
            DeliverPosted();
            nextReport += 500ms;
        } else {
            ExpireTimer(rig.controller.InstrumentTimer());
        }
        // A move is a wall time at which the instruments got a new update.
        if (rig.library.telemetry.size() > shown)
            moves.push_back(wall);
    }

    // Ten moves a second at least, forward only.
    QVERIFY(moves.size() >= 20);
    // The first move must come within 100 ms and no two moves may be more than 100 ms apart.
    QVERIFY(moves.front() <= 100ms);
    for (std::size_t i = 1; i < moves.size(); ++i)
        QVERIFY(moves[i] - moves[i - 1] <= 100ms);
    const auto& shown = rig.library.telemetry;
    for (std::size_t i = 1; i < shown.size(); ++i)
        QVERIFY(shown[i].ms > shown[i - 1].ms);
}

void CPlaybackControllerTest::InstrumentClockStops_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("PLAY pauses") << "pause";
    QTest::newRow("paused by the player") << "paused";
    QTest::newRow("STOP") << "stop";
    QTest::newRow("slider moved") << "seek";
    QTest::newRow("end of the recording") << "end";
}

void CPlaybackControllerTest::InstrumentClockStops()
{
    QFETCH(QString, action);
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.primary.Raise(PLAYER_TIME_CHANGED, 1'000);
    DeliverPosted();
    QVERIFY(rig.controller.InstrumentTimer().isActive());

    // Pausing with PLAY, a pause from the player, STOP, a scroll (with the slider unchanged) and
    // the end of the recording must each stop the instrument clock.
    if (action == "pause")
        rig.controller.OnPlay();
    else if (action == "paused")
        rig.primary.Raise(PLAYER_PAUSED);
    else if (action == "stop")
        rig.controller.OnStop();
    else if (action == "seek")
        rig.controller.OnPositionScroll();
    else
        rig.primary.Raise(PLAYER_END_REACHED);
    DeliverPosted();

    QVERIFY(!rig.controller.InstrumentTimer().isActive());
    rig.library.telemetry.clear();
    // Time is moved on before firing the timer, so a clock still running would show an update.
    rig.now += 300ms;
    ExpireTimer(rig.controller.InstrumentTimer());
    QVERIFY(rig.library.telemetry.empty());
}

void CPlaybackControllerTest::NoInstrumentTimerWhileNothingPlays()
{
    CardRig rig;
    QVERIFY(!rig.controller.InstrumentTimer().isActive());
    rig.controller.StartFile(0, StartVariant::Open);
    // A start alone does not run the clock, because no time has been reported yet.
    QVERIFY(!rig.controller.InstrumentTimer().isActive());

    // A report while paused moves the instruments once and starts nothing.
    rig.controller.OnPlay();
    rig.primary.Raise(PLAYER_TIME_CHANGED, 1'000);
    DeliverPosted();
    QCOMPARE(rig.library.telemetry.size(), 1u);
    QVERIFY(!rig.controller.InstrumentTimer().isActive());
}

void CPlaybackControllerTest::PlayStateAndErrorReports()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Deferred);

    // The play button follows the player's own state reports.
    rig.primary.Raise(PLAYER_PLAYING);
    DeliverPosted();
    QCOMPARE(rig.playButton.altShown, std::optional(true));
    rig.primary.Raise(PLAYER_PAUSED);
    DeliverPosted();
    QCOMPARE(rig.playButton.altShown, std::optional(false));

    rig.primary.Raise(PLAYER_ENCOUNTERED_ERROR);
    DeliverPosted();
    QCOMPARE(rig.window.playerErrors, 1);

    // The partner's own reports change nothing but its end is heard.
    rig.journal.Clear();
    // The partner's play, error, time and end reports must not touch the error count, the
    // instruments or any start.
    for (const int event : {PLAYER_PLAYING, PLAYER_ENCOUNTERED_ERROR, PLAYER_TIME_CHANGED, PLAYER_END_REACHED})
        rig.partner.Raise(event, 1'000);
    DeliverPosted();
    QCOMPARE(rig.window.playerErrors, 1);
    QVERIFY(rig.library.telemetry.empty());
    QVERIFY(rig.journal.entries.empty());
}

void CPlaybackControllerTest::EndOfRecordingMovesOn_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("started");
    QTest::addColumn<bool>("stopsFirst");
    QTest::addColumn<bool>("repeatsRateText");
    // Moving on after the last file, past the list or with none current wraps to file 0 with a
    // stop first and no repeated rate text; an ordinary next does neither.
    QTest::newRow("first to second") << 0 << 1 << false << true;
    QTest::newRow("last wraps to first") << 2 << 0 << true << false;
    QTest::newRow("beyond the list counts as last") << 5 << 0 << true << false;
    QTest::newRow("none current starts the first") << -1 << 0 << true << false;
}

void CPlaybackControllerTest::EndOfRecordingMovesOn()
{
    QFETCH(int, current);
    QFETCH(int, started);
    QFETCH(bool, stopsFirst);
    QFETCH(bool, repeatsRateText);
    CardRig rig;
    rig.library.currentFile = current;

    // No start has been made; the end report alone moves the library on from the current file.
    rig.primary.Raise(PLAYER_END_REACHED);
    DeliverPosted();

    QVERIFY(rig.journal.Has("primary.OpenMedia " + rig.library.files[static_cast<std::size_t>(started)]));
    QCOMPARE(rig.library.currentFile, started);
    QCOMPARE(rig.journal.Has("primary.Stop"), stopsFirst);
    QCOMPARE(rig.controller.RateMarqueeTimer().isActive(), repeatsRateText);
    // Neither moving on nor wrapping shows the surface again.
    QVERIFY(!rig.journal.Has("primarySurface.Show"));
}

void CPlaybackControllerTest::EndWithoutAutoNextHoldsAtTheStart()
{
    CardRig rig;
    rig.controller.StartFile(1, StartVariant::Open);
    // The slider is near the end to show that the end of the recording brings it back to 0.
    rig.positionSlider.position = 999;
    // OnLoop turns moving on to the next file off here; the second call below turns it back on.
    rig.controller.OnLoop();
    QVERIFY(!rig.controller.AutoNext());
    rig.journal.Clear();

    rig.primary.Raise(PLAYER_END_REACHED);
    DeliverPosted();

    // Each player is stopped and played to reach its first picture, given 50 ms, then paused
    // there, so the same file is held at its start.
    const std::vector<std::string> expected = {"primary.Stop", "primary.Play",  "partner.Stop",
                                               "partner.Play", "wait 50",       "primary.Pause",
                                               "partner.Pause"};
    QCOMPARE(rig.journal.entries, expected);
    QCOMPARE(rig.positionSlider.position, 0);
    QCOMPARE(rig.cursor.position, std::optional<std::int64_t>(0));
    QCOMPARE(rig.library.currentFile, 1);

    rig.controller.OnLoop();
    QVERIFY(rig.controller.AutoNext());
}

void CPlaybackControllerTest::VolumeAndMuteConcernOnlyThePrimary()
{
    CardRig rig;
    rig.volumeSlider.position = 37;

    rig.controller.OnVolumeChanged();
    rig.controller.OnMute(true);

    // The volume slider's 37 is doubled for the primary, while the partner stays silent and its
    // mute is never set.
    QCOMPARE(rig.primary.volume, std::optional(74));
    QCOMPARE(rig.partner.volume, std::optional(0));
    QCOMPARE(rig.primary.muted, std::optional(true));
    QCOMPARE(rig.partner.muted, std::nullopt);
}

// A click on the map or an event step: another file starts and jumps with
// its first time report, both cameras; the playing file only jumps.
void CPlaybackControllerTest::PlayFileFromAMoment()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.primary.length = 60'000;
    rig.primary.Raise(PLAYER_TIME_CHANGED, 500);
    DeliverPosted();

    // Another file is opened, and its jump waits for its first time report, so the seek timer has
    // nothing yet.
    rig.controller.PlayFileFrom(1, 12'000);
    QVERIFY(rig.journal.Has("primary.OpenMedia " + rig.library.files[1]));
    QCOMPARE(rig.controller.PendingSeek(), std::nullopt);
    ExpireTimer(rig.controller.SeekTimer());
    QVERIFY(rig.primary.seeks.empty());
    // Clicks while the start waits for its first picture do nothing.
    rig.controller.PlayFileFrom(2, 5'000);
    QVERIFY(!rig.journal.Has("primary.OpenMedia " + rig.library.files[2]));

    rig.primary.Raise(PLAYER_TIME_CHANGED, 40);
    DeliverPosted();
    QCOMPARE(rig.controller.PendingSeek(), std::optional<std::int64_t>(12'000));
    // The jump of 12 000 ms puts the slider at 200 of a 60 000 ms recording before the players
    // move.
    QCOMPARE(rig.positionSlider.position, 200);
    ExpireTimer(rig.controller.SeekTimer());
    const std::vector<std::int64_t> jump = {12'000};
    QCOMPARE(rig.primary.seeks, jump);
    QCOMPARE(rig.partner.seeks, jump);
    QCOMPARE(rig.controller.PlayingMs(), std::int64_t{12'000});

    rig.journal.Clear();
    // The playing file is not reopened and only gets a new pending jump.
    rig.controller.PlayFileFrom(1, 30'000);
    QVERIFY(!rig.journal.Has("primary.OpenMedia " + rig.library.files[1]));
    QCOMPARE(rig.controller.PendingSeek(), std::optional<std::int64_t>(30'000));
}

// A map click starts another file, then STOP and PLAY: it plays from its start.
void CPlaybackControllerTest::StopForgetsAPlayFromAMoment()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.controller.PlayFileFrom(1, 12'000);

    // STOP forgets the target, so the replay reports 40 ms and no jump follows.
    rig.controller.OnStop();
    rig.controller.OnPlay();
    rig.primary.Raise(PLAYER_TIME_CHANGED, 40);
    DeliverPosted();
    ExpireTimer(rig.controller.SeekTimer());

    QVERIFY(rig.primary.seeks.empty());
    QVERIFY(rig.partner.seeks.empty());
    QCOMPARE(rig.controller.PlayingMs(), std::int64_t{40});
}

void CPlaybackControllerTest::PlayFromHereWhilePausedPlaysWithTheSliderThere()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.primary.Raise(PLAYER_TIME_CHANGED, 5'000);
    DeliverPosted();
    rig.controller.OnPlay();
    QVERIFY(!rig.primary.playing);

    // While paused on the same file, both players are set playing with the slider and instruments
    // already at 30 000 ms; the jump itself still waits for the seek timer.
    rig.controller.PlayFileFrom(0, 30'000);

    QCOMPARE(rig.positionSlider.position, 500);
    QCOMPARE(rig.library.telemetry.back().ms, 30'000);
    QVERIFY(rig.primary.playing);
    QVERIFY(rig.partner.playing);
    QVERIFY(rig.primarySurface.shown);
    ExpireTimer(rig.controller.SeekTimer());
    const std::vector<std::int64_t> jump = {30'000};
    QCOMPARE(rig.primary.seeks, jump);
    QCOMPARE(rig.partner.seeks, jump);
}

void CPlaybackControllerTest::RenamedPlayingFileIsTakenUpUnderItsNewName_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("resumes");
    // Playing and paused resume at 20 000 ms after the rename, while a stopped file starts again
    // from its beginning.
    QTest::newRow("playing") << "playing" << true;
    QTest::newRow("paused") << "paused" << true;
    QTest::newRow("stopped") << "stopped" << false;
}

// Unlocking renames both cameras' recordings; the library has the new
// name of the playing one. PLAY goes on where the recording was.
void CPlaybackControllerTest::RenamedPlayingFileIsTakenUpUnderItsNewName()
{
    QFETCH(QString, state);
    QFETCH(bool, resumes);
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.primary.Raise(PLAYER_TIME_CHANGED, 20'000);
    DeliverPosted();
    if (state == "paused")
        rig.controller.OnPlay();
    else if (state == "stopped")
        rig.controller.OnStop();
    const std::string front = rig.card / "UNL_0001F.MOV";
    const std::string rear = rig.card / "UNL_0001R.MOV";
    // Both cameras' files are renamed on disk, but the fake library learns only the front file's
    // new name.
    std::filesystem::rename(rig.library.files[0], front);
    std::filesystem::rename(rig.card / "0001R.MOV", rear);
    rig.library.files[0] = front;

    // The controller reopens the front file under its new name and finds the partner file under
    // the same rename, keeping each player's playing state.
    rig.controller.FollowPlayingFile();

    QCOMPARE(rig.controller.CurrentPath(), front);
    QCOMPARE(rig.primary.mediaPath, front);
    QCOMPARE(rig.partner.mediaPath, rear);
    QCOMPARE(rig.primary.playing, state == "playing");
    QCOMPARE(rig.partner.playing, state == "playing");
    if (state != "playing")
        rig.controller.OnPlay();
    QVERIFY(rig.primary.playing);
    QVERIFY(rig.partner.playing);
    QCOMPARE(rig.primary.mediaPath, front);
    // The reopened file's first report lets the kept position be applied as a jump on the next
    // seek tick.
    rig.primary.Raise(PLAYER_TIME_CHANGED, 40);
    DeliverPosted();
    ExpireTimer(rig.controller.SeekTimer());
    const std::vector<std::int64_t> jump = resumes ? std::vector<std::int64_t>{20'000} : std::vector<std::int64_t>{};
    QCOMPARE(rig.primary.seeks, jump);
    QCOMPARE(rig.partner.seeks, jump);
}

void CPlaybackControllerTest::DeletedPlayingFileIsForgotten()
{
    CardRig rig;
    rig.controller.StartFile(0, StartVariant::Open);
    rig.primary.Raise(PLAYER_TIME_CHANGED, 20'000);
    DeliverPosted();

    // Another recording deleted: the playing one goes on, wherever its row is now.
    std::filesystem::remove(rig.library.files[1]);
    rig.library.files.erase(rig.library.files.begin() + 1);
    rig.journal.Clear();
    // Only the row index of the playing file changed, so no player is touched.
    rig.controller.FollowPlayingFile();
    QVERIFY(rig.journal.entries.empty());
    QVERIFY(rig.primary.playing);

    // The playing one deleted: the library has no current file any more.
    std::filesystem::remove(rig.library.files[0]);
    rig.library.files.erase(rig.library.files.begin());
    rig.library.currentFile = -1;
    // With the playing file gone and no current file, both players are stopped and emptied. The
    // primary keeps its window, and the slider and surface are reset.
    rig.controller.FollowPlayingFile();

    QVERIFY(rig.primary.IsStopped());
    QVERIFY(rig.primary.mediaPath.empty());
    QVERIFY(rig.partner.mediaPath.empty());
    QCOMPARE(rig.primary.window, &rig.primaryWindow);
    QCOMPARE(rig.controller.CurrentPath(), std::string());
    QCOMPARE(rig.positionSlider.position, 0);
    QVERIFY(!rig.primarySurface.shown);
    rig.journal.Clear();
    // With nothing left to play, PLAY only resets the button.
    rig.controller.OnPlay();
    QVERIFY(rig.journal.entries.empty());
    QCOMPARE(rig.playButton.altShown, std::optional(false));
}

// The test class is declared in this .cpp, so its Q_OBJECT code comes from the .moc file included
// after the main.
QTEST_MAIN(CPlaybackControllerTest)
#include "CPlaybackControllerTest.moc"
