/*
 * Tests the skinned sliders of the main window in two ways. The first is the pure
 * SliderPositionFromX mapping from a mouse x to a value. The second, through the Stage fixture, is
 * how CPositionSlider and CVolumeSlider handle clicks, drags, keys and the wheel, what they
 * announce through Moved, and how they paint. Stage puts one slider of the requested kind on a
 * StandInWindow and records every ThumbMove it emits, so a test can compare the exact sequence of
 * announcements. Most tests run once per kind through AddSliderKinds, and At places every mouse x
 * on the slider's vertical middle.
 */
#include "controls/CVolumeSlider.h"
#include "controls/CPositionSlider.h"
#include "controls/SliderTrack.h"

#include "support/qt/StandInWindow.h"

#include <QTest>
#include <QWheelEvent>

#include <vector>

namespace {

// The main window's two sliders as it sets them up, on a window whose skin
// is the dark background, with the moves they announce.
struct Stage {
    // Its mousePresses counter lets a test check that a press on the slider is not passed on to
    // the window.
    StandInWindow window;
    // Owned by window as a Qt child and held through the common base type, so the tests treat both
    // kinds alike.
    CSkinSlider* slider;
    std::vector<ThumbMove> moves;

    explicit Stage(const QString& kind)
    {
        window.resize(400, 60);
        // Position slider: range 0..1000 on 210 pixels. Volume slider: range 0..100 on 80 pixels,
        // starting full.
        if (kind == QLatin1String("position")) {
            slider = new CPositionSlider(&window);
            slider->setRange(0, 1000);
            slider->setGeometry(10, 10, 210, 20);
        } else {
            slider = new CVolumeSlider(&window);
            slider->setRange(0, 100);
            slider->setValue(100);
            slider->setGeometry(10, 10, 80, 20);
        }
        // The lambda captures this, so the Stage must stay where it is while the slider can still
        // emit.
        QObject::connect(slider, &CSkinSlider::Moved, [this](ThumbMove move) { moves.push_back(move); });
    }

    QPoint At(int x) const { return {x, slider->height() / 2}; }
    QImage Look() { return window.grab(slider->geometry()).toImage(); }
    // Colour of the grabbed pixel at the thumb's centre, used to tell the idle thumb from the
    // dragged one.
    QColor ThumbCentre() { return Look().pixelColor(slider->ThumbRect().center()); }
};

void AddSliderKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("position") << QStringLiteral("position");
    QTest::newRow("volume") << QStringLiteral("volume");
}

} // namespace

class SkinSliderTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the mouse x, the track's left and right ends, the value range and the value
    // expected.
    void PositionUnderMouse_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("expected");
        QTest::newRow("track start") << 10 << 10 << 210 << 0 << 1000 << 0;
        // (110-10)/(210-10) of 1000 gives 500.
        QTest::newRow("middle") << 110 << 10 << 210 << 0 << 1000 << 500;
        QTest::newRow("track end") << 210 << 10 << 210 << 0 << 1000 << 1000;
        QTest::newRow("truncated, not rounded") << 11 << 10 << 210 << 0 << 1000 << 5;
        QTest::newRow("truncated towards zero left of it") << 9 << 10 << 210 << 0 << 1000 << 0;
        QTest::newRow("far left pins the minimum") << -500 << 10 << 210 << 0 << 1000 << 0;
        QTest::newRow("far right pins the maximum") << 5000 << 10 << 210 << 0 << 1000 << 1000;
        // The minimum is added back: 50 + (150-50)*(100/200) = 100.
        QTest::newRow("range not starting at 0") << 110 << 10 << 210 << 50 << 150 << 100;
        // Equal ends leave no width to scale by; the expected answer is the minimum.
        QTest::newRow("no track width") << 50 << 10 << 10 << 0 << 100 << 0;
        // 60000/65536 of 1000000 is 915527.34, truncated to 915527. The intermediate product 60000
        // × 1000000 does not fit in 32 bits.
        QTest::newRow("long track, wide range") << 60000 << 0 << 65536 << 0 << 1000000 << 915527;
    }
    void PositionUnderMouse()
    {
        QFETCH(int, x);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, expected);
        QCOMPARE(SliderPositionFromX(x, {left, right}, minimum, maximum), expected);
    }

    void ClickJumpsThereAndTellsTheWindowOnce_data() { AddSliderKinds(); }
    void ClickJumpsThereAndTellsTheWindowOnce()
    {
        QFETCH(QString, kind);
        Stage stage(kind);
        const SliderTrack track = stage.slider->Track();
        // Middle of the track, so the value should come out near half the maximum.
        const int x = (track.left + track.right) / 2;

        // The press alone moves the thumb but announces nothing; the single Dragged move comes
        // with the release.
        QTest::mousePress(stage.slider, Qt::LeftButton, {}, stage.At(x));
        QCOMPARE(stage.slider->value(), SliderPositionFromX(x, track, 0, stage.slider->maximum()));
        QVERIFY(stage.moves.empty());
        QTest::mouseRelease(stage.slider, Qt::LeftButton, {}, stage.At(x));
        QCOMPARE(stage.moves, std::vector<ThumbMove>{ThumbMove::Dragged});
        // The value must be within 1% of the range from half the maximum.
        QVERIFY(qAbs(stage.slider->value() - stage.slider->maximum() / 2) <= stage.slider->maximum() / 100);
        // The slider consumed the press rather than handing it to the window.
        QCOMPARE(stage.window.mousePresses, 0);
    }

    void DragTellsEachMoveAndPinsAtTheEnds_data() { AddSliderKinds(); }
    void DragTellsEachMoveAndPinsAtTheEnds()
    {
        QFETCH(QString, kind);
        Stage stage(kind);
        const SliderTrack track = stage.slider->Track();

        // Pressing 5 pixels in starts a drag near the left end.
        QTest::mousePress(stage.slider, Qt::LeftButton, {}, stage.At(track.left + 5));
        const int held = stage.slider->value();
        // While the thumb is held, SetPosition from outside must not move it.
        stage.slider->SetPosition(held + 10);
        QCOMPARE(stage.slider->value(), held);
        // Moving far outside on either side pins the value to 0 or to the maximum.
        QTest::mouseMove(stage.slider, stage.At(-300));
        QCOMPARE(stage.slider->value(), 0);
        QTest::mouseMove(stage.slider, stage.At(track.right + 300));
        QCOMPARE(stage.slider->value(), stage.slider->maximum());
        QTest::mouseMove(stage.slider, stage.At(track.left));
        QTest::mouseRelease(stage.slider, Qt::LeftButton, {}, stage.At(track.left));
        QCOMPARE(stage.slider->value(), 0);
        // The three moves each give one Dragged and the release gives a fourth; the press adds
        // none.
        QCOMPARE(stage.moves, std::vector<ThumbMove>(4, ThumbMove::Dragged));

        // After the release a plain mouse move changes nothing, and SetPosition moves the thumb
        // again.
        QTest::mouseMove(stage.slider, stage.At(track.right));
        QCOMPARE(stage.moves.size(), std::size_t{4});
        stage.slider->SetPosition(7);
        QCOMPARE(stage.slider->value(), 7);
    }

    void ThumbIsDrawnAtThePositionAndDarkerWhileDragged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("thumb");
        QTest::addColumn<QColor>("dragged");
        // Expected thumb colours when idle and while the mouse button is held.
        QTest::newRow("position") << QStringLiteral("position") << QColor(100, 250, 100) << QColor(240, 0, 180);
        QTest::newRow("volume") << QStringLiteral("volume") << QColor(255, 0, 0) << QColor(170, 0, 0);
    }
    void ThumbIsDrawnAtThePositionAndDarkerWhileDragged()
    {
        QFETCH(QString, kind);
        QFETCH(QColor, thumb);
        QFETCH(QColor, dragged);
        Stage stage(kind);
        const SliderTrack track = stage.slider->Track();
        // A point a quarter of the way along the track.
        const int x = track.left + (track.right - track.left) / 4;

        QTest::mousePress(stage.slider, Qt::LeftButton, {}, stage.At(x));
        // The thumb's centre must lie within a pixel of the mouse x.
        QVERIFY(qAbs(QRectF(stage.slider->ThumbRect()).center().x() - x) <= 1);
        QCOMPARE(stage.ThumbCentre(), dragged);
        QTest::mouseRelease(stage.slider, Qt::LeftButton, {}, stage.At(x));
        QCOMPARE(stage.ThumbCentre(), thumb);
    }

    void PositionSliderIsABlackStrip()
    {
        Stage stage(QStringLiteral("position"));
        stage.slider->setValue(0);
        const QImage look = stage.Look();
        const SliderTrack track = stage.slider->Track();
        // At value 0 the thumb is at the left, so the pixel at the track's right end shows the
        // strip itself.
        QCOMPARE(look.pixelColor(track.right, stage.slider->height() / 2), QColor(Qt::black));
    }

    // Whatever the window paints beneath the volume slider shows around its
    // groove and inside it, wherever the slider is moved.
    void VolumeSliderShowsTheSkinBeneath()
    {
        Stage stage(QStringLiteral("volume"));
        stage.slider->setValue(0);
        auto* volume = static_cast<CVolumeSlider*>(stage.slider);
        // Each pass changes both the window colour and the slider's place. A background kept from
        // an earlier pass would then show the wrong colour.
        for (const QColor skin : {QColor(30, 60, 90), QColor(200, 120, 10)}) {
            QPalette palette = stage.window.palette();
            palette.setColor(QPalette::Window, skin);
            stage.window.setPalette(palette);
            stage.slider->move(stage.slider->x() + 100, stage.slider->y());
            const QImage look = stage.Look();
            const QRect groove = volume->GrooveRect();
            // A pixel on the top row and one on the groove's middle row, both just inside its
            // right end, must show the window colour.
            QCOMPARE(look.pixelColor(groove.right() - 5, 1), skin);
            QCOMPARE(look.pixelColor(groove.right() - 5, groove.center().y()), skin);
        }
    }

    void KeysAndTheWheelStepTheThumb_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("expected");
        // Starting from 50, one Right key is expected to step by 1 and one wheel notch upward by
        // 3.
        QTest::newRow("position, key") << QStringLiteral("position") << QStringLiteral("key") << 51;
        QTest::newRow("volume, key") << QStringLiteral("volume") << QStringLiteral("key") << 51;
        QTest::newRow("position, wheel") << QStringLiteral("position") << QStringLiteral("wheel") << 53;
        QTest::newRow("volume, wheel") << QStringLiteral("volume") << QStringLiteral("wheel") << 53;
    }
    void KeysAndTheWheelStepTheThumb()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(int, expected);
        Stage stage(kind);
        stage.slider->setValue(50);
        if (input == QLatin1String("key")) {
            QTest::keyClick(stage.slider, Qt::Key_Right);
        } else {
            const QPointF inside = stage.At(stage.slider->width() / 2);
            // Built by hand with an angle delta of 120 upward and no buttons or modifiers, then
            // sent straight to the slider.
            QWheelEvent up(inside, stage.slider->mapToGlobal(inside), {}, {0, 120}, Qt::NoButton, {},
                           Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(stage.slider, &up);
        }
        QCOMPARE(stage.slider->value(), expected);
        // A key or wheel step is announced once, as Stepped.
        QCOMPARE(stage.moves, std::vector<ThumbMove>{ThumbMove::Stepped});
        // The playing time moving the thumb is no move of the user's.
        stage.slider->SetPosition(10);
        // The count is still one, so SetPosition emitted no Moved.
        QCOMPARE(stage.moves.size(), std::size_t{1});
    }
};

QTEST_MAIN(SkinSliderTest)
#include "SkinSliderTest.moc"
