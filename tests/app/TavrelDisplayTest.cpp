#include "app/ChildLayout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The real player on the demo memory card, as a user sees it on the
// screen: the skin drawn at its places, the title, the cut corner, and the
// first recording playing in the first video panel.

namespace {

const QRect kWindow(0, 0, 800, 560);
const QColor kSkin(5, 5, 5);

QImage Screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0, kWindow.x(), kWindow.y(), kWindow.width(), kWindow.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels clearly brighter than the skin's near-black.
int LitPixels(const QImage& image, QRect area)
{
    area &= image.rect();
    int lit = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            lit += qGray(image.pixel(x, y)) > 60;
    return lit;
}

int ChangedPixels(const QImage& before, const QImage& after, QRect area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    return changed;
}

} // namespace

class TavrelDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const QString card = m_folder.filePath("card");
        QProcess maker;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TAVREL_BUILD_DIR", QT_TESTCASE_BUILDDIR);
        maker.setProcessEnvironment(environment);
        maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        maker.start(QT_TESTCASE_SOURCEDIR "/tools/make-demo-card", {card});
        QVERIFY(maker.waitForFinished(180'000));
        QCOMPARE(maker.exitCode(), 0);

        QVERIFY(QDir(m_folder.path()).mkpath("config/Tavrel"));
        QFile ini(m_folder.filePath("config/Tavrel/Zel.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[WINPOS]\nLEFT=0\nTOP=0\nRIGHT=800\nBOTTOM=560\n");
        ini.close();

        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
        m_player.setProcessEnvironment(environment);
        m_player.setWorkingDirectory(m_folder.path());
        m_player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_player.setStandardOutputFile(QProcess::nullDevice());
        m_player.start(QT_TESTCASE_BUILDDIR "/tavrel", {card});
        QVERIFY(m_player.waitForStarted());
        // Playing: the first panel shows the recording's bright test pattern.
        QTRY_VERIFY_WITH_TIMEOUT(LitPixels(Screen(), VideoPanel()) > VideoPanel().width() * VideoPanel().height() / 2,
                                 30'000);
        m_shot = Screen();
        m_shot.save(m_folder.filePath("window.png"));
    }

    void cleanupTestCase()
    {
        m_player.kill();
        m_player.waitForFinished();
    }

    void ButtonsAreDrawnAtTheirPlaces_data()
    {
        QTest::addColumn<QRect>("place");
        const WindowButtons<QRect> b = Layout().buttons;
        for (const QRect& place : {b.open, b.snap, b.save, b.del, b.conf, b.slow, b.stop, b.play, b.fast, b.mute, b.loop,
                                   b.kml, b.map, b.gsr, b.lock, b.close, b.maximise, b.minimise, b.sizeS, b.sizeM, b.sizeL})
            QTest::newRow(qPrintable(QStringLiteral("%1,%2").arg(place.x()).arg(place.y()))) << place;
    }

    void ButtonsAreDrawnAtTheirPlaces()
    {
        QFETCH(QRect, place);
        // Each picture is drawn inside its button (the thinnest, "-", lights
        // under twenty pixels); the skin around it stays dark.
        QVERIFY(LitPixels(m_shot, place) >= 12);
        QCOMPARE(LitPixels(m_shot, place.adjusted(-3, -3, 3, 3)) - LitPixels(m_shot, place), 0);
    }

    // "?" waits for the first showing of the control set (after full screen).
    void AboutButtonIsNotShownAtStart() { QCOMPARE(LitPixels(m_shot, Layout().buttons.about), 0); }

    void TitleGlowsInTheTopLeft()
    {
        QVERIFY(LitPixels(m_shot, QRect(50, 4, 100, 36)) > 300);
    }

    void TopLeftCornerIsCut()
    {
        // Outside the quarter circle the desktop shows; inside it the skin.
        QCOMPARE(QColor(m_shot.pixel(2, 2)), QColor(Qt::black));
        QCOMPARE(QColor(m_shot.pixel(12, 2)), QColor(Qt::black));
        QCOMPARE(QColor(m_shot.pixel(20, 40)), kSkin);
        QCOMPARE(QColor(m_shot.pixel(400, 2)), kSkin);
    }

    void FirstVideoPlays()
    {
        const QImage before = Screen();
        QTest::qWait(1500);
        const QImage after = Screen();
        // The demo picture carries a running clock and moving shapes.
        QVERIFY(ChangedPixels(before, after, VideoPanel()) > 200);
    }

private:
    static ChildLayout Layout()
    {
        LayoutParameters parameters;
        parameters.gsensorHeight = 100;
        return LayoutForClientSize(kWindow.width(), kWindow.height(), parameters);
    }
    static QRect VideoPanel() { return Layout().videoPanel1.adjusted(4, 4, -4, -4); }

    QTemporaryDir m_folder;
    QProcess m_player;
    QImage m_shot;
};

QTEST_MAIN(TavrelDisplayTest)
#include "TavrelDisplayTest.moc"
