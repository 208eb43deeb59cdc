#include "app/ChildLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>

// The real player on a Wayland desktop: a real compositor (weston, headless,
// drawing in memory), the environment a Wayland session gives its
// programs, and both cameras' recordings playing. The screen is read with
// the compositor's own screenshot client.

namespace {

constexpr int kPatience = 20'000;  // ms
// The window's size from Zel.ini: on a screen of its size the shell has no
// room to place it anywhere but the top left.
const QSize kScreen(800, 560);
const QColor kSkin(5, 5, 5);

// XWayland opens its socket there; the X servers of a machine share the
// folder, so one made here is as open as the system makes it.
bool MakeX11SocketFolder()
{
    const char* folder = "/tmp/.X11-unix";
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder) && ::chmod(folder, 01777) == 0;
}

bool MakeRecording(const QString& path, const char* pattern)
{
    const QStringList arguments = {
        "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i", QString("%1=size=640x360:rate=25:duration=20").arg(pattern),
        "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p", "-f", "mov", path};
    return QDir().mkpath(QFileInfo(path).path()) && QProcess::execute("ffmpeg", arguments) == 0;
}

int ChangedPixels(const QImage& before, const QImage& after, QRect area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    return changed;
}

// Pixels clearly brighter than the skin's near-black.
int LitPixels(const QImage& image, QRect area)
{
    int lit = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            lit += qGray(image.pixel(x, y)) > 60;
    return lit;
}

// Where the window's skin begins on the screen: an X11 window gets a frame
// from the compositor even without decorations.
QPoint WindowOrigin(const QImage& screen)
{
    QPoint origin(screen.width(), screen.height());
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (QColor(screen.pixel(x, y)) == kSkin)
                origin = QPoint(std::min(origin.x(), x), std::min(origin.y(), y));
    return origin;
}

QRect Panel(const QImage& screen, QRect ChildLayout::*place)
{
    LayoutParameters parameters;
    parameters.gsensorHeight = 100;
    const QRect panel = LayoutForClientSize(kScreen.width(), kScreen.height(), parameters).*place;
    return panel.adjusted(4, 4, -4, -4).translated(WindowOrigin(screen)) & screen.rect();
}

// One compositor with its own runtime folder and socket, and XWayland when asked.
class Compositor {
public:
    bool Start(bool xwayland)
    {
        if (xwayland && !MakeX11SocketFolder())
            return false;
        QDir(m_folder.path()).mkdir("run");
        QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", RuntimeDir());
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        m_weston.setProcessEnvironment(environment);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.setStandardOutputFile(LogPath());
        // A black desktop without the shell's panel.
        QFile configuration(m_folder.filePath("weston.ini"));
        if (!configuration.open(QIODevice::WriteOnly))
            return false;
        configuration.write("[shell]\npanel-position=none\nbackground-color=0xff000000\n");
        configuration.close();
        QStringList arguments = {"--backend=headless-backend.so", "--use-pixman",
                                 QString("--width=%1").arg(kScreen.width()),
                                 QString("--height=%1").arg(kScreen.height()),
                                 "--config=" + configuration.fileName(), "--socket=tavrel-test", "--idle-time=0",
                                 // The screenshot client needs the debugging protocol.
                                 "--debug"};
        if (xwayland)
            arguments << "--xwayland";
        m_weston.start("weston", arguments);
        if (!m_weston.waitForStarted())
            return false;
        if (!QTest::qWaitFor([&] { return QFile::exists(RuntimeDir() + "/tavrel-test"); }, kPatience))
            return false;
        return !xwayland || QTest::qWaitFor([&] { return !XDisplay().isEmpty(); }, kPatience);
    }

    ~Compositor()
    {
        m_weston.terminate();
        if (!m_weston.waitForFinished(5'000))
            m_weston.kill();
        m_weston.waitForFinished();
    }

    // What a Wayland desktop gives the programs it starts.
    QProcessEnvironment SessionEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        environment.insert("WAYLAND_DISPLAY", "tavrel-test");
        environment.insert("XDG_SESSION_TYPE", "wayland");
        environment.insert("XDG_RUNTIME_DIR", RuntimeDir());
        if (!XDisplay().isEmpty())
            environment.insert("DISPLAY", XDisplay());
        return environment;
    }

    QImage Screenshot()
    {
        const QString folder = m_folder.filePath("shots");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QProcess shooter;
        shooter.setProcessEnvironment(SessionEnvironment());
        shooter.setWorkingDirectory(folder);
        shooter.start("weston-screenshooter", {});
        if (!shooter.waitForFinished(kPatience))
            return {};
        const QStringList shots = QDir(folder).entryList({"*.png"});
        return shots.isEmpty() ? QImage() : QImage(folder + "/" + shots.front()).convertToFormat(QImage::Format_RGB32);
    }

    bool IsRunning() const { return m_weston.state() == QProcess::Running; }

    // Windows the video library opens by itself on the X display when it
    // has none to draw into: loose on the desktop, not in the panels.
    int LooseVideoWindows() const
    {
        if (XDisplay().isEmpty())
            return 0;
        QProcess search;
        search.setProcessEnvironment(SessionEnvironment());
        search.start("xdotool", {"search", "--name", "VLC media player"});
        search.waitForFinished(kPatience);
        const QByteArray found = search.readAllStandardOutput().trimmed();
        return found.isEmpty() ? 0 : static_cast<int>(found.count('\n')) + 1;
    }

private:
    QString RuntimeDir() const { return m_folder.filePath("run"); }
    QString LogPath() const { return m_folder.filePath("weston.log"); }
    // XWayland's display, which weston announces in its log as it opens it.
    QString XDisplay() const
    {
        QFile log(LogPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const auto found = QRegularExpression("xserver listening on display (:\\d+)").match(log.readAll());
        return found.hasMatch() ? found.captured(1) : QString();
    }

    QTemporaryDir m_folder;
    QProcess m_weston;
};

} // namespace

class WaylandSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_front = m_folder.filePath("card/DCIM/MOVIEF/FILE0011.MOV");
        QVERIFY(MakeRecording(m_front, "testsrc"));
        QVERIFY(MakeRecording(m_folder.filePath("card/DCIM/MOVIER/FILE001R.MOV"), "testsrc2"));
        QVERIFY(QDir(m_folder.path()).mkpath("config/Tavrel"));
        QFile ini(m_folder.filePath("config/Tavrel/Zel.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[WINPOS]\nLEFT=0\nTOP=0\nRIGHT=%1\nBOTTOM=%2\n")
                      .arg(kScreen.width())
                      .arg(kScreen.height())
                      .toUtf8());
    }

    void BothCamerasPlayInTheirPanels_data()
    {
        QTest::addColumn<bool>("xwayland");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");  // DISPLAY other than XWayland's
        QTest::newRow("XWayland there") << true << QString() << QString();
        QTest::newRow("no XWayland") << false << QString() << QString();
        QTest::newRow("user chose Wayland") << true << QString("wayland") << QString();
        // Left behind by an X server that is gone.
        QTest::newRow("stale DISPLAY") << false << QString() << QString(":4711");
    }

    void BothCamerasPlayInTheirPanels()
    {
        QFETCH(bool, xwayland);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        Compositor compositor;
        QVERIFY(compositor.Start(xwayland));
        QProcessEnvironment environment = compositor.SessionEnvironment();
        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
        if (!platform.isEmpty())
            environment.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        QProcess player;
        player.setProcessEnvironment(environment);
        player.setWorkingDirectory(m_folder.path());
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.setStandardOutputFile(QProcess::nullDevice());
        player.start(QT_TESTCASE_BUILDDIR "/tavrel", {m_front});
        QVERIFY(player.waitForStarted());

        // Both panels fill with the moving test pictures, and keep moving.
        QImage before;
        const auto filled = [&](QRect ChildLayout::*panel) {
            const QRect area = Panel(before, panel);
            return LitPixels(before, area) > area.width() * area.height() / 2;
        };
        QVERIFY(QTest::qWaitFor(
            [&] {
                before = compositor.Screenshot();
                return !before.isNull() && filled(&ChildLayout::videoPanel1) && filled(&ChildLayout::videoPanel2);
            },
            kPatience));
        QTest::qWait(1'000);
        const QImage after = compositor.Screenshot();
        QVERIFY(ChangedPixels(before, after, Panel(before, &ChildLayout::videoPanel1)) > 200);
        QVERIFY(ChangedPixels(before, after, Panel(before, &ChildLayout::videoPanel2)) > 200);
        QCOMPARE(compositor.LooseVideoWindows(), 0);
        QCOMPARE(player.state(), QProcess::Running);
        QVERIFY(compositor.IsRunning());

        player.kill();
        player.waitForFinished();
    }

private:
    QTemporaryDir m_folder;
    QString m_front;
};

QTEST_MAIN(WaylandSessionTest)
#include "WaylandSessionTest.moc"
