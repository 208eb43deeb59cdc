/*
 * Checks CSkinButton's looks and clicks by grabbing the button's area from its dark parent window.
 * It is brighter while hovered, moved one pixel when pressed, shows the alternate image while
 * SetAltShown holds, and draws nothing when its image is missing. A toggle button must swap
 * between standard and alternate before the clicked signal reaches receivers, and swap back if the
 * press is released off the button. Stage places a 48 x 48 button at (10, 10) in a 100 x 100
 * window and loads its images.
 */
#include "controls/CSkinButton.h"

#include "support/qt/StandInWindow.h"

#include <QEnterEvent>
#include <QTest>

namespace {

constexpr unsigned kPlay = 129;
constexpr unsigned kPause = 132;
// No image of the artwork has this ID.
constexpr unsigned kMissing = 130;

// The button as it shows on the dark window.
QImage Look(CSkinButton& button)
{
    // Converting to RGB32 drops alpha, so pixels compare with backgrounds filled in that format.
    return button.parentWidget()->grab(button.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

int Brightness(QRgb pixel)
{
    // The sum of the three channels, from 0 to 765.
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

struct Stage {
    StandInWindow window;
    CSkinButton* button = new CSkinButton(&window);

    explicit Stage(unsigned standard, unsigned alternate = 0)
    {
        window.resize(100, 100);
        button->setGeometry(10, 10, 48, 48);
        button->LoadStdImage(standard);
        // An alternate of 0 means none is loaded.
        if (alternate)
            button->LoadAltImage(alternate);
    }
};

} // namespace

class CSkinButtonTest : public QObject {
    Q_OBJECT

private slots:
    void HotLookIsBrighterUntilTheMouseLeaves()
    {
        Stage stage(kPlay);
        const QImage normal = Look(*stage.button);
        // The local position (5, 5) plus the button's offset (10, 10) gives the window and screen
        // positions (15, 15).
        QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(stage.button, &enter);
        const QImage hot = Look(*stage.button);

        qint64 gained = 0;
        for (int y = 0; y < hot.height(); ++y) {
            for (int x = 0; x < hot.width(); ++x) {
                const int difference = Brightness(hot.pixel(x, y)) - Brightness(normal.pixel(x, y));
                // No pixel may get darker on hover.
                QVERIFY2(difference >= 0, qPrintable(QStringLiteral("darker at %1,%2").arg(x).arg(y)));
                gained += difference;
            }
        }
        // The total gain must exceed one per pixel of the 48 x 48 button, that is more than 2304
        // over the whole button.
        QVERIFY2(gained > 48 * 48, qPrintable(QString::number(gained)));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(stage.button, &leave);
        // Leave must restore the normal look exactly.
        QCOMPARE(Look(*stage.button), normal);
    }

    void PressedLookIsMovedOnePixelRightAndDown()
    {
        Stage stage(kPlay);
        const QImage normal = Look(*stage.button);
        stage.button->setDown(true);
        const QImage pressed = Look(*stage.button);

        QVERIFY(pressed != normal);
        // Each pressed pixel equals the normal pixel above and left of it, so the whole picture
        // moved by (1, 1).
        for (int y = 0; y + 1 < pressed.height(); ++y) {
            for (int x = 0; x + 1 < pressed.width(); ++x)
                QCOMPARE(pressed.pixel(x + 1, y + 1), normal.pixel(x, y));
        }
        // The top row and left column uncovered by the move show the window colour (5, 5, 5). One
        // loop serves both because the button is square.
        for (int i = 0; i < pressed.width(); ++i) {
            QCOMPARE(QColor(pressed.pixel(i, 0)), QColor(5, 5, 5));
            QCOMPARE(QColor(pressed.pixel(0, i)), QColor(5, 5, 5));
        }
    }

    void AlternateImageShowsWhileSet()
    {
        Stage stage(kPlay, kPause);
        // A button loaded with only the pause image gives the look the alternate must match.
        Stage pauseOnly(kPause);
        const QImage play = Look(*stage.button);

        stage.button->SetAltShown(true);
        QCOMPARE(Look(*stage.button), Look(*pauseOnly.button));
        QVERIFY(Look(*stage.button) != play);
        stage.button->SetAltShown(false);
        QCOMPARE(Look(*stage.button), play);
    }

    void ToggleClickSwapsBeforeReceiversHearOfIt()
    {
        Stage stage(kPlay, kPause);
        stage.button->SetToggle(true);
        std::vector<bool> seen;
        // The lambda records AltShown at the moment clicked is delivered, so the first click must
        // already see the alternate.
        connect(stage.button, &QAbstractButton::clicked, this, [&] { seen.push_back(stage.button->AltShown()); });

        QTest::mouseClick(stage.button, Qt::LeftButton);
        QTest::mouseClick(stage.button, Qt::LeftButton);
        QCOMPARE(seen, (std::vector<bool>{true, false}));
    }

    void TogglePressShowsTheOtherSetButOnlyAClickKeepsIt()
    {
        Stage stage(kPlay, kPause);
        stage.button->SetToggle(true);
        Stage pausePressed(kPause);
        // Pressing this one gives the pressed pause look to compare with.
        pausePressed.button->setDown(true);
        const QImage play = Look(*stage.button);

        QTest::mousePress(stage.button, Qt::LeftButton);
        // While held, the toggle shows the other image, pressed.
        QCOMPARE(Look(*stage.button), Look(*pausePressed.button));

        // Released off the button: no click, so the set the window knows stays.
        QTest::mouseRelease(stage.button, Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(!stage.button->AltShown());
        QCOMPARE(Look(*stage.button), play);
    }

    void DoubleClickIsTwoClicks()
    {
        Stage stage(kPlay);
        int clicks = 0;
        connect(stage.button, &QAbstractButton::clicked, this, [&] { ++clicks; });
        stage.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));

        // The double click goes to the window's handle at the button's centre, so it passes
        // through Qt's event delivery. Its second press must emit clicked again.
        QTest::mouseDClick(stage.window.windowHandle(), Qt::LeftButton, {}, stage.button->geometry().center());
        QCOMPARE(clicks, 2);
    }

    void WithoutItsImageTheButtonDrawsNothing()
    {
        Stage stage(kMissing);
        // Loading again confirms the ID has no image.
        QVERIFY(!stage.button->LoadStdImage(kMissing));
        // Even pressed, which would otherwise move the picture, only the background shows.
        stage.button->setDown(true);
        QImage background(48, 48, QImage::Format_RGB32);
        background.fill(QColor(5, 5, 5));
        QCOMPARE(Look(*stage.button), background);
    }
};

QTEST_MAIN(CSkinButtonTest)
#include "CSkinButtonTest.moc"
