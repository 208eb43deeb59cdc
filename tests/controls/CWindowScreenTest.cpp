/*
 * Checks how ChooseMonitor picks a monitor index for a window rectangle from a list of screen
 * rectangles, and that CWindowScreen reports the primary screen, its geometry and its available
 * area for a window. The table covers the largest overlap, ties, windows off every screen and an
 * empty list.
 */
#include "controls/CWindowScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

// Two 1920 x 1080 monitors side by side and a smaller one below the first.
const QList<QRect> kScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080), QRect(0, 1080, 1280, 1024)};

} // namespace

class CWindowScreenTest : public QObject {
    Q_OBJECT

private slots:
    void ChoosesTheMonitorHoldingMostOfTheWindow_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<int>("expected");
        QTest::newRow("wholly on the second") << QRect(2000, 100, 800, 560) << kScreens << 1;
        // At x 1800 the 800-wide window has 120 pixels on the first screen and 680 on the second.
        QTest::newRow("straddling, mostly the second") << QRect(1800, 100, 800, 560) << kScreens << 1;
        // From x 1300 the window has 620 pixels on the first screen and 180 on the second.
        QTest::newRow("straddling, mostly the first") << QRect(1300, 100, 800, 560) << kScreens << 0;
        // At y 1000, only 80 of its 560 rows are on the first screen; the other 480 are on the one
        // below.
        QTest::newRow("mostly the one below") << QRect(100, 1000, 800, 560) << kScreens << 2;
        // From x 1520 the window has 400 pixels on each side of 1920, so the tie goes to the lower
        // index, 0.
        QTest::newRow("even split: the earlier") << QRect(1520, 100, 800, 560) << kScreens << 0;
        // Nothing overlaps; the second screen, ending at x 3840, is closest to x 4000.
        QTest::newRow("off every screen: nearest") << QRect(4000, 300, 800, 560) << kScreens << 1;
        // The window spans x 1500 to 1800 and y 2500 to 2700. The screen below is 220 across and
        // 396 down from it, nearer than either screen above.
        QTest::newRow("below the first, off all: nearest") << QRect(1500, 2500, 300, 200) << kScreens << 2;
        QTest::newRow("no screens") << QRect(0, 0, 800, 560) << QList<QRect>{} << -1;
    }
    void ChoosesTheMonitorHoldingMostOfTheWindow()
    {
        QFETCH(QRect, window);
        QFETCH(QList<QRect>, screens);
        QFETCH(int, expected);
        QCOMPARE(ChooseMonitor(window, screens), expected);
    }

    void MonitorOfAWindowIsItsScreen()
    {
        QWidget window;
        window.setGeometry(50, 50, 300, 200);
        const CWindowScreen monitor(window);
        QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(monitor.Screen(), screen);
        QCOMPARE(monitor.Rect(), screen->geometry());
        QCOMPARE(monitor.WorkArea(), screen->availableGeometry());
    }
};

QTEST_MAIN(CWindowScreenTest)
#include "CWindowScreenTest.moc"
