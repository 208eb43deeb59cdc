#include "controls/CVideoSurface.h"
#include "controls/CVideoBackground.h"

#include "support/qt/StandInWindow.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor kSurface(5, 5, 5);

struct Stage {
    StandInWindow window;
    CVideoPanel* panel;

    explicit Stage(const QString& kind)
    {
        window.resize(400, 300);
        if (kind == QLatin1String("surface"))
            panel = new CVideoSurface(&window);
        else
            panel = new CVideoBackground(&window);
        panel->setGeometry(20, 20, 320, 240);
        window.show();
    }
};

// Pixels of the surface that are not its plain background.
int PaintedPixels(const QImage& image)
{
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixelColor(x, y) != kSurface;
    }
    return painted;
}

} // namespace

class CVideoSurfaceTest : public QObject {
    Q_OBJECT

private slots:
    void DoubleClickAsksForFullScreenOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("video surface") << QStringLiteral("surface");
        QTest::newRow("panel behind it") << QStringLiteral("panel");
    }
    void DoubleClickAsksForFullScreenOnce()
    {
        QFETCH(QString, kind);
        Stage stage(kind);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        const QPoint inside = stage.panel->geometry().center();
        QSignalSpy asked(stage.panel, &CVideoPanel::FullScreenToggleRequested);

        QTest::mouseClick(stage.window.windowHandle(), Qt::LeftButton, {}, inside);
        QCOMPARE(asked.count(), 0);
        // A press reaching the window would start dragging it.
        QCOMPARE(stage.window.mousePresses, 0);

        QTest::mouseDClick(stage.window.windowHandle(), Qt::LeftButton, {}, inside);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(stage.window.mousePresses, 0);
    }

    // The player draws into X11 windows only; on any other display (here
    // offscreen, as on Wayland) a native child would be a surface of its own
    // beside the window's drawing, so the panel stays a plain widget that is
    // painted with the player's pictures.
    void SurfaceIsNoNativeWindowOffX11()
    {
        Stage stage(QStringLiteral("surface"));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QVERIFY(!stage.panel->testAttribute(Qt::WA_NativeWindow));
    }

    void ScanCounterShowsOnlyWhileScanning()
    {
        Stage stage(QStringLiteral("surface"));
        auto* surface = static_cast<CVideoSurface*>(stage.panel);
        QCOMPARE(PaintedPixels(surface->grab().toImage()), 0);

        surface->ShowCounter(true);
        surface->ShowCount(7);
        const QImage seven = surface->grab().toImage();
        QVERIFY(PaintedPixels(seven) > 500);
        // Large digits in the top left corner, the rest of the surface plain.
        QCOMPARE(PaintedPixels(seven.copy(0, 120, 320, 120)), 0);
        QCOMPARE(PaintedPixels(seven.copy(120, 0, 200, 240)), 0);

        surface->SetCounter(8);
        QVERIFY(surface->grab().toImage() != seven);

        // How to stop the scan, in a line under the count.
        QCOMPARE(PaintedPixels(surface->grab().toImage().copy(120, 90, 200, 40)), 0);
        surface->SetCounterHint(QStringLiteral("Esc stops the scan"));
        QVERIFY(PaintedPixels(surface->grab().toImage().copy(120, 90, 200, 40)) > 0);

        surface->ShowCounter(false);
        QCOMPARE(PaintedPixels(surface->grab().toImage()), 0);
    }
};

QTEST_MAIN(CVideoSurfaceTest)
#include "CVideoSurfaceTest.moc"
