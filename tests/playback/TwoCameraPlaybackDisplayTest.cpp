/*
 * Plays the generated recordings through two CMediaPlayer objects driven by one
 * CPlaybackController on a visible Qt window, then checks what reaches the screen and the
 * instruments. initTestCase makes three recordings in a temp folder with the ffmpeg command line.
 * init builds a fresh DisplayRig for each test function and waits until the controller has sent
 * its first time report and the partner has advanced; cleanup destroys the rig. The players report
 * from their own threads, so most checks poll with QTest::qWaitFor for up to kPatience instead of
 * checking once.
 */
#include "PlaybackFakes.h"

#include "playback/CMediaPlayer.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <cstdlib>
#include <memory>

namespace {

// Every qWaitFor in this file uses this limit, so one slow step can take up to 10 s before its
// check fails.
constexpr auto kPatience = 10'000;  // ms to wait for the library before a check fails
// The recordings are made at this size and each player widget gets exactly this size, so the
// window is 1280x360 with the two pictures side by side.
constexpr QSize kPictureSize(640, 360);

// A short H.264 recording with a sine tone, made by the ffmpeg command line.
bool MakeRecording(const std::string& path, const char* pattern, int seconds)
{
    // For pattern "testsrc" and 20 seconds the video input becomes
    // "testsrc=size=640x360:rate=25:duration=20".
    const QString duration = QString::number(seconds);
    const QString size = QString("%1x%2").arg(kPictureSize.width()).arg(kPictureSize.height());
    // -g 25 at 25 frames per second puts a keyframe every second; -shortest ends the file with the
    // shorter of the two streams.
    const QStringList arguments = {
        "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i", QString("%1=size=%2:rate=25:duration=%3").arg(pattern, size, duration),
        "-f", "lavfi", "-i", QString("sine=frequency=440:duration=%1").arg(duration),
        "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p",
        "-c:a", "aac", "-shortest", "-f", "mov", QString::fromStdString(path)};
    // QProcess::execute gives -2 when ffmpeg cannot be started and -1 when it crashes, so those
    // cases also return false and initTestCase fails.
    return QProcess::execute("ffmpeg", arguments) == 0;
}

// Pixels of the marquee's pure green in the picture's top left corner, as
// the screen shows it.
int GreenTextPixels(QWidget* surface)
{
    // Grabs the widget's area from the screen, so the count reflects what was drawn, not what the
    // widget holds.
    const QImage shown = surface->screen()->grabWindow(surface->winId()).toImage();
    // For a 640x360 grab at 1x scale this keeps the top left 213x72 pixels.
    const QImage corner = shown.copy(0, 0, shown.width() / 3, shown.height() / 5);
    int green = 0;
    for (int y = 0; y < corner.height(); ++y)
        for (int x = 0; x < corner.width(); ++x) {
            const QColor c = corner.pixelColor(x, y);
            // The comparison adds 1 only for strongly green pixels; the check before any speed
            // change expects 0, so the recordings themselves must have none of them in this
            // corner.
            green += c.green() > 200 && c.red() < 100 && c.blue() < 100;
        }
    return green;
}

// Lets the controller show and hide a plain QWidget as a video surface; it does not own the
// widget, which the rig's window deletes as its parent.
class WidgetSurface final : public IVideoSurface {
public:
    explicit WidgetSurface(QWidget* widget) : m_widget(widget) {}
    QWidget* Window() override { return m_widget; }
    void Show() override { m_widget->show(); }
    void Hide() override { m_widget->hide(); }

private:
    QWidget* m_widget;
};

// Remembers every state it was given and whether it came on the window thread.
struct RecordingGpsIndicator final : IGpsIndicator {
    std::vector<bool> history;
    // Stays true once any call came from a thread other than the one that made the application
    // object.
    bool offThread = false;
    void SetFix(bool fix) override
    {
        history.push_back(fix);
        offThread = offThread || QThread::currentThread() != qApp->thread();
    }
};

// The main window's share of two-camera playback with real players drawing
// side by side; only the library and the instruments are stand-ins.
struct DisplayRig {
    // Members are built in declaration order, so the widgets exist before their surfaces, the
    // journal before the library and window that take it, and both players before the controller
    // that holds references to them.
    QWidget window;
    // Owned by window through the Qt parent, so no delete is needed.
    QWidget* primaryWidget = new QWidget(&window);
    QWidget* partnerWidget = new QWidget(&window);
    WidgetSurface primarySurface{primaryWidget};
    WidgetSurface partnerSurface{partnerWidget};
    Journal journal;
    FakeLibrary library{journal};
    FakeWindow fakeWindow{journal};
    FakeButton playButton;
    RecordingGpsIndicator gpsIndicator;
    FakeCursor cursor;
    FakeSlider positionSlider;
    FakeSlider volumeSlider;
    CMediaPlayer primary;
    CMediaPlayer partner;
    CPlaybackController controller{
        primary, partner, library,
        CPlaybackViews{fakeWindow, playButton, gpsIndicator, cursor, primarySurface, partnerSurface, positionSlider,
                       volumeSlider}};

    DisplayRig()
    {
        // The primary picture is at x 0 and the partner at x 640, matching the 1280 pixel wide
        // window.
        window.resize(2 * kPictureSize.width(), kPictureSize.height());
        primaryWidget->setGeometry(QRect(QPoint(0, 0), kPictureSize));
        partnerWidget->setGeometry(QRect(QPoint(kPictureSize.width(), 0), kPictureSize));
        window.show();
        primary.Create();
        partner.Create();
    }
    ~DisplayRig()
    {
        // The players' threads post to the controller: they go first.
        primary.Destroy();
        partner.Destroy();
    }

    // Counts the time reports the library has received.
    std::size_t TimeReports() const { return library.telemetry.size(); }
    // Gives -1 before the first report, so waits on "later than" a time stay false until a report
    // arrives.
    std::int64_t LastReportedTime() const { return library.telemetry.empty() ? -1 : library.telemetry.back().ms; }
};

} // namespace

// QTest runs the private slots in declaration order and calls init before and cleanup after each
// test function.
class TwoCameraPlaybackDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void BothCamerasPlaySideBySide();
    void TimeReportsDriveTheTelemetryOnTheWindowThread();
    void FasterSpeedIsWrittenOnBothPictures();
    void SnapshotsKeepThePictureSize_data();
    void SnapshotsKeepThePictureSize();
    void SnapshotWithoutAPictureWritesNothing();
    void JumpMovesBothPlayers();
    void EndOfARecordingStartsTheNext();

private:
    // Holds the recordings and the snapshots for the whole run; it outlives every rig.
    std::unique_ptr<fixtures::TempFolder> m_card;
    std::unique_ptr<DisplayRig> m_rig;
    // Only the front files go into the library's list; the tests expect 0001F to bring its partner
    // 0001R along and 0002F to have none.
    std::string m_front;
    std::string m_rear;
    std::string m_second;
};

void TwoCameraPlaybackDisplayTest::initTestCase()
{
    m_card = std::make_unique<fixtures::TempFolder>();
    m_front = *m_card / "0001F.MOV";
    m_rear = *m_card / "0001R.MOV";
    m_second = *m_card / "0002F.MOV";
    // Front and rear are 20 s long; the second recording lasts only 3 s, so the wrap back to the
    // first comes soon in EndOfARecordingStartsTheNext.
    QVERIFY(MakeRecording(m_front, "testsrc", 20));
    QVERIFY(MakeRecording(m_rear, "smptebars", 20));
    QVERIFY(MakeRecording(m_second, "testsrc", 3));
}

void TwoCameraPlaybackDisplayTest::cleanupTestCase()
{
    m_card.reset();
}

// Each function starts with players of its own, both cameras playing the
// first recording from its start, so that it passes run alone or in any order.
void TwoCameraPlaybackDisplayTest::init()
{
    m_rig = std::make_unique<DisplayRig>();
    DisplayRig& rig = *m_rig;
    // IsUsable is false when the video library could not be loaded; the message says so in the
    // test log.
    QVERIFY2(rig.primary.IsUsable() && rig.partner.IsUsable(), "the video library must be installed");
    rig.library.files = {m_front, m_second};
    rig.library.pictureHeight = kPictureSize.height();
    // The library reports no GPS fix between 1 and 2 s of playback time, which
    // TimeReportsDriveTheTelemetryOnTheWindowThread waits past.
    rig.library.noFixFrom = 1'000;
    rig.library.noFixUntil = 2'000;
    // InitPlayback has to come before StartFile; index 0 is m_front.
    rig.controller.InitPlayback();
    rig.controller.StartFile(0, StartVariant::Open);
    // Waiting for both a report and partner progress means each function starts with both pictures
    // running.
    QVERIFY(QTest::qWaitFor([&] { return rig.TimeReports() > 0 && rig.partner.GetTime() > 0; }, kPatience));
}

void TwoCameraPlaybackDisplayTest::cleanup()
{
    // The rig's destructor stops both players before the controller and widgets go.
    m_rig.reset();
}

void TwoCameraPlaybackDisplayTest::BothCamerasPlaySideBySide()
{
    DisplayRig& rig = *m_rig;
    QCOMPARE(rig.primary.MediaPath(), m_front);
    // The partner gets the rear file of the same recording, though the list holds only front
    // files.
    QCOMPARE(rig.partner.MediaPath(), m_rear);
    QVERIFY(rig.primaryWidget->isVisible() && rig.partnerWidget->isVisible());
    // altShown turns true once playback runs; JumpMovesBothPlayers expects it false again after
    // OnPlay pauses.
    QVERIFY(QTest::qWaitFor([&] { return rig.playButton.altShown == true; }, kPatience));
    // One sound track: the front camera's, at twice its own level.
    QCOMPARE(rig.primary.GetVolume(), 200);
    QCOMPARE(rig.partner.GetVolume(), 0);
}

void TwoCameraPlaybackDisplayTest::TimeReportsDriveTheTelemetryOnTheWindowThread()
{
    DisplayRig& rig = *m_rig;

    // A report past noFixUntil (2000 ms) means the whole stretch without a fix has been played.
    QVERIFY(QTest::qWaitFor([&] { return rig.LastReportedTime() > rig.library.noFixUntil; }, kPatience));

    // The indicator went out for the stretch without a fix and came back.
    const std::vector<bool>& history = rig.gpsIndicator.history;
    // Requires a false followed later by a true, and the last state to be true.
    const auto lost = std::find(history.begin(), history.end(), false);
    QVERIFY(lost != history.end());
    QVERIFY(std::find(lost, history.end(), true) != history.end());
    QCOMPARE(rig.gpsIndicator.history.back(), true);
    // Every SetFix call must have come on the window thread, even though time reports start on
    // player threads.
    QVERIFY(!rig.gpsIndicator.offThread);
    QVERIFY(rig.positionSlider.position > 0);
    QVERIFY(!rig.controller.IsBusyOpening());
}

void TwoCameraPlaybackDisplayTest::FasterSpeedIsWrittenOnBothPictures()
{
    DisplayRig& rig = *m_rig;
    // At normal speed the corner holds no marquee.
    QCOMPARE(GreenTextPixels(rig.primaryWidget), 0);

    // 1.2, 1.4, 1.6, 1.8, 2.0
    for (int press = 0; press < 5; ++press)
        rig.controller.OnFast();

    // Five presses from 1.0 in steps of 0.2 reach 2.0; QCOMPARE compares floats with
    // qFuzzyCompare.
    QCOMPARE(rig.primary.Rate(), 2.0f);
    QCOMPARE(rig.partner.Rate(), 2.0f);
    // Both pictures need more than 100 marquee pixels, so the speed text is drawn on each player.
    for (QWidget* surface : {rig.primaryWidget, rig.partnerWidget})
        QVERIFY(QTest::qWaitFor([&] { return GreenTextPixels(surface) > 100; }, kPatience));

    for (int press = 0; press < 5; ++press)
        rig.controller.OnSlow();

    // Five slow presses from 2.0 return to 1.0, and the marquee must then leave both pictures.
    QCOMPARE(rig.primary.Rate(), 1.0f);
    for (QWidget* surface : {rig.primaryWidget, rig.partnerWidget})
        QVERIFY(QTest::qWaitFor([&] { return GreenTextPixels(surface) == 0; }, kPatience));
}

void TwoCameraPlaybackDisplayTest::SnapshotsKeepThePictureSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    // The upper-case ".JPG" name still has to give a JPEG file.
    QTest::newRow("JPG") << "shot.JPG" << QByteArray("jpeg");
    QTest::newRow("PNG") << "shot.png" << QByteArray("png");
}

void TwoCameraPlaybackDisplayTest::SnapshotsKeepThePictureSize()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    const std::string path = *m_card / name.toStdString();
    // A time report can come before the first picture on a cold start.
    QVERIFY(QTest::qWaitFor([&] { return m_rig->primary.HasVideoOutput(); }, kPatience));

    QVERIFY(m_rig->primary.TakeSnapshot(path));

    QImageReader written(QString::fromStdString(path));
    // QImageReader reads the written file, so both format and size are checked on what was saved.
    QCOMPARE(written.format(), format);
    QCOMPARE(written.size(), kPictureSize);
    QVERIFY(!written.read().isNull());
    // No file matching "*.snapshot.*" may remain in the folder after the snapshot.
    QCOMPARE(QDir(QString::fromStdString(m_card->Path())).entryList({"*.snapshot.*"}), QStringList());
}

void TwoCameraPlaybackDisplayTest::SnapshotWithoutAPictureWritesNothing()
{
    const QString path = QString::fromStdString(*m_card / "unseen.png");
    // A player created but never given a file; the rig from init keeps playing beside it.
    CMediaPlayer idle;
    idle.Create();
    QVERIFY(idle.IsUsable());

    // Without a picture TakeSnapshot must fail, leave no file at the path and no "*.snapshot.*"
    // leftover.
    QVERIFY(!idle.TakeSnapshot(path.toStdString()));

    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(QString::fromStdString(m_card->Path())).entryList({"*.snapshot.*"}), QStringList());
}

void TwoCameraPlaybackDisplayTest::JumpMovesBothPlayers()
{
    DisplayRig& rig = *m_rig;
    // Held still, so that where the jump landed is not blurred by playing on.
    rig.controller.OnPlay();
    QVERIFY(QTest::qWaitFor([&] { return rig.playButton.altShown == false; }, kPatience));
    // The slider runs 0 to 1000; for a 20000 ms recording 700 gives 700 * 20 = 14000 ms, dividing
    // first so the result is whole milliseconds per slider step.
    const std::int64_t length = rig.primary.GetLength();
    rig.positionSlider.position = 700;
    const std::int64_t target = 700 * (length / 1000);

    rig.controller.OnSeekRequest();

    // Compared at once, so the controller sends the target time to the library during
    // OnSeekRequest itself.
    QCOMPARE(rig.LastReportedTime(), target);
    QVERIFY(QTest::qWaitFor([&] { return !rig.controller.PendingSeek(); }, kPatience));
    QCOMPARE(rig.library.drivenRoutes.back(), target);
    for (const CMediaPlayer* player : {&rig.primary, &rig.partner})
        QVERIFY(QTest::qWaitFor([&] { return std::abs(player->GetTime() - target) <= 1'000; }, kPatience));

    rig.controller.OnPlay();
    QVERIFY(QTest::qWaitFor([&] { return rig.LastReportedTime() > target; }, kPatience));
    // On a 20 s recording 1 s is 50 slider steps, so 650 is the target 700 less that margin.
    QVERIFY(rig.positionSlider.position >= 650);
}

void TwoCameraPlaybackDisplayTest::EndOfARecordingStartsTheNext()
{
    DisplayRig& rig = *m_rig;
    // 950 of 1000 on a 20 s recording leaves about 1 s before the end.
    rig.positionSlider.position = 950;
    rig.controller.OnPositionScroll();

    QVERIFY(QTest::qWaitFor([&] { return rig.library.currentFile == 1; }, kPatience));
    QCOMPARE(rig.primary.MediaPath(), m_second);
    // The second recording has no rear file: the partner is cleared.
    QVERIFY(!rig.partner.IsPlaying());
    // Time reports must keep coming while the second recording plays.
    const std::size_t reportsBefore = rig.TimeReports();
    QVERIFY(QTest::qWaitFor([&] { return rig.TimeReports() > reportsBefore; }, kPatience));

    // After the last recording the list starts again from its first, with its partner.
    QVERIFY(QTest::qWaitFor([&] { return rig.library.currentFile == 0; }, kPatience));
    QCOMPARE(rig.primary.MediaPath(), m_front);
    // Waiting for the partner's time first makes sure it has opened its file again before the path
    // is compared.
    QVERIFY(QTest::qWaitFor([&] { return rig.partner.GetTime() > 0; }, kPatience));
    QCOMPARE(rig.partner.MediaPath(), m_rear);
}

// QTEST_MAIN makes the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(TwoCameraPlaybackDisplayTest)
#include "TwoCameraPlaybackDisplayTest.moc"
