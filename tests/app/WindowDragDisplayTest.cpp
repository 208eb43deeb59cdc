/*
 * Drives the player binary through an X server under openbox and checks where its window ends up
 * after mouse presses. initTestCase starts the window manager, waits until the root window
 * announces one, and writes an ini that places the window at kStart with size kWindow. init starts
 * the player once and moves its window back to kStart before every case. Each case moves the
 * pointer with xdotool and reads the window's position back through Place, which parses xdotool's
 * geometry output. The player process, its window id and the manager are shared by all cases and
 * are stopped only in cleanupTestCase.
 */
#include "app/ChildLayout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real player under a real window manager (openbox), moved by the mouse
// as a user moves it: the pointer is driven through the X server (xdotool),
// and the window's place is read back from the server.

namespace {

// Bounds each xdotool or xprop run in Run as well as every qWaitFor and QTRY wait.
constexpr int kPatience = 10'000;  // ms
// Written into the ini and restored before each case; every expected Place is either this point or
// this point plus the drag.
const QPoint kStart(100, 100);
// Used both for the ini's right and bottom edges and for Curves, so the layout computed here is
// for the same client size the ini asks for.
const QSize kWindow(800, 560);

// Returns the program's standard output, trimmed. The exit status is not checked, and a run that
// times out yields whatever output had arrived, possibly nothing.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(kPatience);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The curves panel in window coordinates, from the same layout function with the curves 100 high.
// The dereference needs the curves panel on, which it is with default parameters.
QRect Curves()
{
    LayoutParameters parameters;
    parameters.gsensorHeight = 100;
    return *LayoutForClientSize(kWindow.width(), kWindow.height(), parameters).gsensor;
}

// The title row's instruments keep their places whatever the window's size.
const QPoint kSpeedReadOut(320, 24);
// Like kSpeedReadOut, an offset within the window; the cases add kStart to it to get the screen
// point.
const QPoint kCompass(256, 24);

} // namespace

class WindowDragDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // --sm-disable keeps openbox from trying to reach a session manager.
        m_manager.start("openbox", {"--sm-disable"});
        QVERIFY(m_manager.waitForStarted());
        // xprop prints a window id for this root property only once a window manager has set it,
        // so the wait ends when openbox has taken the screen.
        QVERIFY(QTest::qWaitFor(
            [] { return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); }, kPatience));

        QVERIFY(QDir(m_folder.path()).mkpath("config/Tavrel"));
        QFile ini(m_folder.filePath("config/Tavrel/Zel.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Edges are left, top, right, bottom: with 100, 100 and 800 x 560 the ini reads 100, 100,
        // 900, 660.
        ini.write(QString("[WINPOS]\nLEFT=%1\nTOP=%2\nRIGHT=%3\nBOTTOM=%4\n")
                      .arg(kStart.x())
                      .arg(kStart.y())
                      .arg(kStart.x() + kWindow.width())
                      .arg(kStart.y() + kWindow.height())
                      .toUtf8());
    }

    void cleanupTestCase()
    {
        // The player runs across all cases, started by init, and is killed before the manager is
        // stopped.
        m_player.kill();
        m_player.waitForFinished();
        m_manager.terminate();
        m_manager.waitForFinished();
    }

    // Each case starts from the same place, the button up.
    void init()
    {
        // The player starts on the first case, or again if it exited during an earlier one.
        if (m_player.state() == QProcess::NotRunning)
            StartPlayer();
        // Puts the window back at kStart whatever the previous case did, then waits until the
        // server reports it there.
        Run("xdotool", {"windowmove", m_window, QString::number(kStart.x()), QString::number(kStart.y())});
        QTRY_COMPARE_WITH_TIMEOUT(Place(), kStart, kPatience);
        // Settled: the window manager has placed it and the layout is done.
        QTest::qWait(300);
    }

    void cleanup()
    {
        // No press or move mode may outlive a case.
        Run("xdotool", {"mouseup", "1"});
    }

    void DragMovesTheWindowOnlyFromItsBackgroundAndInstruments_data()
    {
        // Each from is an offset within the window; moves says whether a drag that begins there
        // should carry the window along.
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<bool>("moves");
        QTest::newRow("background") << QPoint(400, 30) << true;
        QTest::newRow("speed read-out") << kSpeedReadOut << true;
        QTest::newRow("compass") << kCompass << true;
        // The centre of the curves panel: a drag from there must leave the window where it is.
        QTest::newRow("G curves") << Curves().center() << false;
    }

    void DragMovesTheWindowOnlyFromItsBackgroundAndInstruments()
    {
        QFETCH(QPoint, from);
        QFETCH(bool, moves);
        const QPoint press = kStart + from;
        const QPoint drag(50, 25);

        Run("xdotool", {"mousemove", QString::number(press.x()), QString::number(press.y())});
        QTest::qWait(200);
        // The 200 ms pauses separate the pointer's arrival, the press and the first move.
        Run("xdotool", {"mousedown", "1"});
        QTest::qWait(200);
        // The drag arrives in five equal steps: at step 3 the pointer is at press + (50, 25) * 3 /
        // 5 = press + (30, 15).
        for (int step = 1; step <= 5; ++step) {
            const QPoint at = press + drag * step / 5;
            Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(50);
        }
        Run("xdotool", {"mouseup", "1"});

        // With moves the window must end at (150, 125); otherwise it must still be at (100, 100).
        const QPoint expected = moves ? kStart + drag : kStart;
        QTRY_COMPARE_WITH_TIMEOUT(Place(), expected, kPatience);
        // The second check, 300 ms later, catches a window that passed through the expected place
        // but kept moving.
        QTest::qWait(300);
        QCOMPARE(Place(), expected);
    }

    void TapLeavesNoMoveBehind_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("background") << QPoint(400, 30);
        QTest::newRow("speed read-out") << kSpeedReadOut;
        QTest::newRow("X legend") << Curves().topLeft() + QPoint(45, 8);
    }

    void TapLeavesNoMoveBehind()
    {
        QFETCH(QPoint, at);
        const QPoint tap = kStart + at;
        Run("xdotool", {"mousemove", QString::number(tap.x()), QString::number(tap.y())});
        QTest::qWait(200);

        // Press and release in one xdotool call, with no motion between them.
        Run("xdotool", {"mousedown", "1", "mouseup", "1"});
        QTest::qWait(300);
        // With the button up, a window left in move mode would follow.
        Run("xdotool", {"mousemove_relative", "--", "-120", "60"});
        QTest::qWait(300);
        Run("xdotool", {"mousemove_relative", "--", "-200", "90"});
        QTest::qWait(300);

        // After the release the pointer moved 320 left and 150 down in all, so a window still
        // following it would no longer be at kStart.
        QCOMPARE(Place(), kStart);
    }

private:
    // Starts the player with no file and with the temporary config folder, so it reads the ini
    // written in initTestCase. It then waits until its first visible window is found at kStart and
    // keeps that window's id in m_window.
    void StartPlayer()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
        m_player.setProcessEnvironment(environment);
        m_player.setWorkingDirectory(m_folder.path());
        m_player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_player.start(QT_TESTCASE_BUILDDIR "/tavrel", {});
        QVERIFY(m_player.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [&] {
                // --pid matches every visible window of the process; only the first line of the
                // output is kept.
                m_window = Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(m_player.processId())})
                               .section('\n', 0, 0);
                return !m_window.isEmpty() && Place() == kStart;
            },
            kPatience));
    }

    // The window's top left corner on the screen, as the X server has it.
    QPoint Place() const
    {
        const QString geometry = Run("xdotool", {"getwindowgeometry", m_window});
        const auto found = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(geometry);
        // Output that does not parse gives (-9999, -9999), which matches no expected place.
        return found.hasMatch() ? QPoint(found.captured(1).toInt(), found.captured(2).toInt()) : QPoint(-9999, -9999);
    }

    QTemporaryDir m_folder;
    QProcess m_manager;
    QProcess m_player;
    QString m_window;
};

QTEST_MAIN(WindowDragDisplayTest)
#include "WindowDragDisplayTest.moc"
