/*
 * Exercises a CSpeedLabel widget through SetSpeed, double-clicks and SwitchUnit, then checks its
 * speed and unit texts, its off-screen Render output and the pixels it actually paints on screen.
 */
#include "instruments/CSpeedLabel.h"

#include <QImage>
#include <QTest>

class CSpeedLabelTest : public QObject {
    Q_OBJECT

private slots:
    void DoubleClickSwitchesUnitsWithoutLosingTheSpeed()
    {
        CSpeedLabel label;
        label.resize(80, 40);
        label.SetSpeed(true, 100);
        QCOMPARE(label.SpeedText(), QString("100"));
        QCOMPARE(label.UnitText(), QString("Km/h"));
        QTest::mouseDClick(&label, Qt::LeftButton);
        // 100 km/h is about 62.1 mph, shown as 62 and padded to three characters with a leading
        // space.
        QCOMPARE(label.SpeedText(), QString(" 62"));
        QCOMPARE(label.UnitText(), QString("MPH"));
        QTest::mouseDClick(&label, Qt::LeftButton);
        // Switching back gives exactly 100, so the label keeps the speed it was given rather than
        // the converted figure.
        QCOMPARE(label.SpeedText(), QString("100"));
    }

    void HiddenSpeedLeavesOnlyTheBackground()
    {
        CSpeedLabel label;
        label.resize(80, 40);
        QImage shown(label.size(), QImage::Format_RGB32);
        label.SetSpeed(true, 88);
        label.Render(shown);
        QImage hidden(label.size(), QImage::Format_RGB32);
        label.SetSpeed(false, 0);
        label.Render(hidden);

        int lit = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                // With the speed hidden, every pixel must be the background grey.
                QCOMPARE(hidden.pixel(x, y), qRgb(5, 5, 5));
                // Counts the pixels brighter than grey level 60, which are taken as the drawn
                // digits and unit.
                lit += qGray(shown.pixel(x, y)) > 60;
            }
        QVERIFY2(lit > 50, "the digits and the unit are drawn");
    }

    // The painted read-out is kept between repaints; each change must show.
    void ScreenShowsEveryChange()
    {
        CSpeedLabel label;
        label.resize(80, 40);
        // grab() captures what the widget paints, which is compared with a fresh Render of the
        // same state.
        const auto onScreen = [&] { return label.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const auto rendered = [&] {
            QImage image(label.size(), QImage::Format_RGB32);
            label.Render(image);
            return image;
        };
        label.SetSpeed(true, 100);
        const QImage first = onScreen();
        QCOMPARE(first, rendered());

        label.SetSpeed(true, 100);
        // Setting the same speed again must leave the screen exactly as it was.
        QCOMPARE(onScreen(), first);
        label.SetSpeed(true, 57);
        QCOMPARE(onScreen(), rendered());
        QVERIFY(onScreen() != first);
        label.SwitchUnit();
        QCOMPARE(onScreen(), rendered());
        label.SetSpeed(false, 0);
        QCOMPARE(onScreen(), rendered());
        // A resize must also repaint the kept read-out at the new size.
        label.resize(120, 40);
        QCOMPARE(onScreen(), rendered());
    }
};

QTEST_MAIN(CSpeedLabelTest)
#include "CSpeedLabelTest.moc"
