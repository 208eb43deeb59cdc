// Timings of two-camera playback with the real video library, run by hand
// under Xvfb:
//  - from StartFile to the first time report on the window thread, for a
//    1080p H.264 recording alone and with its rear-camera partner (median of
//    several starts);
//  - the window thread's CPU time per time report while playing: in the
//    report's own handling, and all the thread did divided by the reports;
//  - the whole main window playing a recording with a 10 Hz GPS track at
//    normal speed: how often a second the instruments move, the window
//    thread's CPU time per second of playing, and the largest gap between
//    the time the instruments show and the player's own time when its next
//    report arrives.
#include "app/WindowFakes.h"
#include "playback/PlaybackFakes.h"

#include "app/CMediaPlayerPair.h"
#include "app/CMainWindow.h"
#include "app/ControlIds.h"
#include "instruments/CGSensorChart.h"
#include "playback/CMediaPlayer.h"
#include "playback/CPlaybackController.h"
#include "settings/CIniSettings.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kStarts = 7;
constexpr int kPlayingMs = 5'000;
constexpr int kRecordingSeconds = 16;
constexpr int kWindowPlayingMs = 10'000;

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Adds up the window thread's CPU time spent handling the players' reports:
// the calls queued to the playback controller, nearly all of them time
// reports while the recording plays.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    int reports = 0;
    double reportCpuMs = 0;
    // Called before each report is handled, and after it with the playing
    // time it left.
    std::function<void()> beforeReport;
    std::function<void(std::int64_t ms)> afterReport;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const auto* controller = qobject_cast<CPlaybackController*>(receiver);
        if (event->type() != QEvent::MetaCall || !controller)
            return QApplication::notify(receiver, event);
        if (beforeReport)
            beforeReport();
        const double before = ThreadCpuMs();
        const bool handled = QApplication::notify(receiver, event);
        reportCpuMs += ThreadCpuMs() - before;
        ++reports;
        if (afterReport)
            afterReport(controller->PlayingMs());
        return handled;
    }
};

bool MakeRecording(const std::string& path, const char* pattern)
{
    const QStringList arguments = {
        "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
        QString("%1=size=1920x1080:rate=30:duration=%2").arg(pattern).arg(kRecordingSeconds), "-f", "lavfi", "-i",
        QString("sine=frequency=440:duration=%1").arg(kRecordingSeconds), "-c:v", "libx264", "-preset", "veryfast",
        "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-f", "mov", QString::fromStdString(path)};
    return QProcess::execute("ffmpeg", arguments) == 0;
}

// The camera's 10 Hz GPS and G-sensor tracks, added by the demo card's tool.
bool AddTelemetry(const std::string& path)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/tools/tavrel-demo-telemetry";
    const QStringList arguments = {"--start", "2024-05-18 10:00:00", "--seconds", QString::number(kRecordingSeconds),
                                   QString::fromStdString(path)};
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool, arguments);
    return process.waitForFinished(30'000) && process.exitCode() == 0;
}

struct BenchRig {
    QWidget window;
    QWidget* primaryWidget = new QWidget(&window);
    QWidget* partnerWidget = new QWidget(&window);
    Journal journal;
    FakeLibrary library{journal};
    FakeWindow fakeWindow{journal};
    FakeButton playButton;
    FakeGpsIndicator gpsIndicator;
    FakeCursor cursor;
    FakeSurface primarySurface{"primarySurface", journal, primaryWidget};
    FakeSurface partnerSurface{"partnerSurface", journal, partnerWidget};
    FakeSlider positionSlider;
    FakeSlider volumeSlider;
    CMediaPlayer primary;
    CMediaPlayer partner;
    CPlaybackController controller{
        primary, partner, library,
        CPlaybackViews{fakeWindow, playButton, gpsIndicator, cursor, primarySurface, partnerSurface, positionSlider,
                       volumeSlider}};

    BenchRig()
    {
        window.resize(1280, 360);
        primaryWidget->setGeometry(0, 0, 640, 360);
        partnerWidget->setGeometry(640, 0, 640, 360);
        window.show();
        primary.Create();
        partner.Create();
        controller.InitPlayback();
    }
    ~BenchRig()
    {
        primary.Destroy();
        partner.Destroy();
    }
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// StartFile to the first time report handled on the window thread, in ms.
std::vector<double> TimeStarts(BenchRig& rig)
{
    std::vector<double> starts;
    for (int run = 0; run < kStarts; ++run) {
        rig.controller.OnStop();
        QTest::qWait(300);
        rig.library.telemetry.clear();
        QElapsedTimer clock;
        clock.start();
        rig.controller.StartFile(0, StartVariant::Open);
        if (!QTest::qWaitFor([&] { return !rig.library.telemetry.empty(); }, 10'000))
            return {};
        starts.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return starts;
}

void PrintStarts(const char* what, const std::vector<double>& starts)
{
    if (starts.empty()) {
        std::printf("%s: no time report arrived\n", what);
        return;
    }
    std::printf("%s: median %.0f ms (min %.0f, max %.0f, %zu starts)\n", what, Median(starts),
                *std::min_element(starts.begin(), starts.end()), *std::max_element(starts.begin(), starts.end()),
                starts.size());
}

// The controller among stand-ins: starts, and the reports while both cameras play.
bool TimeRigPlayback(TimingApplication& app, BenchRig& rig, const std::string& front, const std::string& rear)
{
    rig.library.files = {front};
    rig.library.pictureHeight = 1080;

    // The first starts of a process also load the library's plug-ins and
    // set up its video output: not what a user waits for on each file.
    TimeStarts(rig);
    std::filesystem::rename(rear, rear + ".away");
    PrintStarts("StartFile to first time report, front camera alone", TimeStarts(rig));
    std::filesystem::rename(rear + ".away", rear);
    PrintStarts("StartFile to first time report, front and rear camera", TimeStarts(rig));

    // Playing on from the last start, both cameras.
    app.reports = 0;
    app.reportCpuMs = 0;
    const double threadBefore = ThreadCpuMs();
    QTimer::singleShot(kPlayingMs, &app, &QCoreApplication::quit);
    app.exec();
    const double threadCpuMs = ThreadCpuMs() - threadBefore;
    if (app.reports == 0) {
        std::printf("no time reports while playing\n");
        return false;
    }
    std::printf("time reports in %d ms of playing: %d\n", kPlayingMs, app.reports);
    std::printf("window-thread CPU per time report: %.3f ms handling it, %.3f ms of all the thread did\n",
                app.reportCpuMs / app.reports, threadCpuMs / app.reports);
    return true;
}

// Counts the G-sensor chart's repaints that show a new cursor time; the
// cursor moves with speed, compass, GPS indicator and map marker.
class InstrumentWatch : public QObject {
public:
    explicit InstrumentWatch(CGSensorChart& curves) : m_curves(curves) { curves.installEventFilter(this); }
    ~InstrumentWatch() override { m_curves.removeEventFilter(this); }

    int updates = 0;
    double ShownMs() const { return m_curves.Window().position; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ShownMs() != m_lastPainted) {
            m_lastPainted = ShownMs();
            ++updates;
        }
        return false;
    }

private:
    CGSensorChart& m_curves;
    double m_lastPainted = -1;
};

// The whole window: real players, library, instruments and map.
bool TimeWindowPlayback(TimingApplication& app, const std::string& recording, const fixtures::TempFolder& home)
{
    CIniSettings settings(home / "Zel.ini");
    CMainWindow window(std::make_unique<CMediaPlayerPair>(), [](QWidget&) { return std::make_unique<FakeDialogs>(); },
                   settings);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    InstrumentWatch watch(*window.findChild<CGSensorChart*>(QString::number(IDC_GSENSOR)));

    window.OpenSource(MediaSource{MediaSource::Kind::File, recording});
    if (!QTest::qWaitFor([&] { return watch.ShownMs() > 1'000; }, 10'000)) {
        std::printf("the window's instruments never moved\n");
        return false;
    }

    double largestGap = 0;
    int reports = 0;
    // How well the player kept real time: under load it falls behind, and the gap says more about it than us.
    QElapsedTimer wall;
    wall.start();
    std::int64_t firstReportMs = 0;
    std::int64_t lastReportMs = 0;
    qint64 firstReportWall = 0;
    qint64 lastReportWall = 0;
    double shownBeforeReport = 0;
    app.beforeReport = [&] { shownBeforeReport = watch.ShownMs(); };
    app.afterReport = [&](std::int64_t ms) {
        largestGap = std::max(largestGap, std::abs(shownBeforeReport - static_cast<double>(ms)));
        if (reports++ == 0) {
            firstReportMs = ms;
            firstReportWall = wall.elapsed();
        }
        lastReportMs = ms;
        lastReportWall = wall.elapsed();
    };
    watch.updates = 0;
    const double threadBefore = ThreadCpuMs();
    QTest::qWait(kWindowPlayingMs);
    const double threadCpuMs = ThreadCpuMs() - threadBefore;
    app.beforeReport = nullptr;
    app.afterReport = nullptr;

    const double seconds = kWindowPlayingMs / 1000.0;
    const double pace = lastReportWall > firstReportWall ? static_cast<double>(lastReportMs - firstReportMs) /
                                                               static_cast<double>(lastReportWall - firstReportWall)
                                                         : 0.0;
    std::printf("whole window, 1x, 10 Hz track, %.0f s: %.1f instrument updates/s, window-thread CPU %.1f ms per "
                "second of playing, %d reports (player at %.2f of real time), largest gap shown/player time at a "
                "report %.0f ms\n",
                seconds, watch.updates / seconds, threadCpuMs / seconds, reports, pace, largestGap);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The map's web engine under Xvfb, as the display tests run it.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TimingApplication app(argc, argv);
    fixtures::TempFolder card;
    const std::string front = card / "0001F.MOV";
    const std::string rear = card / "0001R.MOV";
    if (!MakeRecording(front, "testsrc") || !MakeRecording(rear, "smptebars")) {
        std::printf("ffmpeg could not make the 1080p recordings\n");
        return 1;
    }
    if (!AddTelemetry(front)) {
        std::printf("tools/tavrel-demo-telemetry could not add the telemetry\n");
        return 1;
    }

    {
        BenchRig rig;
        if (!rig.primary.IsUsable()) {
            std::printf("the video library is not installed\n");
            return 1;
        }
        if (!TimeRigPlayback(app, rig, front, rear))
            return 1;
    }
    fixtures::TempFolder home;
    return TimeWindowPlayback(app, front, home) ? 0 : 1;
}
