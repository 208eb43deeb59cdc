/*
 * Checks that pictures passed to CVideoFrames through its static Format, Lock and Display
 * callbacks end up painted over the attached widget, that Clear removes them, and that a picture
 * too large to hold leaves a visible notice on the surface instead. HandOver plays the video
 * library's part for one picture, and each check reads the widget back with grab and counts
 * pixels.
 */
#include "playback/CVideoFrames.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>

// The pictures the video library hands over, painted into a surface as the
// library's own threads would hand them.

namespace {

const QColor kGreen(0, 255, 0);

// What the library does for one picture: agree the format, fill the buffer, show it.
unsigned HandOver(CVideoFrames& frames, unsigned width, unsigned height, QRgb colour)
{
    // Format receives the address of this pointer, and Lock and Display are given whatever value
    // it holds afterwards.
    void* opaque = &frames;
    char chroma[4] = {'I', '4', '2', '0'};
    unsigned pitches[3] = {};
    unsigned lines[3] = {};
    // Zero from Format means the picture was refused, so nothing is locked or displayed and
    // HandOver reports 0.
    if (CVideoFrames::Format(&opaque, chroma, &width, &height, pitches, lines) == 0)
        return 0;
    // The fill below writes 32-bit words over whole rows, so it goes on only if Format switched to
    // RV32 with rows of at least four bytes per pixel and exactly the asked number of lines.
    if (QByteArray(chroma, 4) != "RV32" || pitches[0] < width * 4 || lines[0] != height)
        return 0;
    void* planes[3] = {};
    CVideoFrames::Lock(opaque, planes);
    auto* words = static_cast<QRgb*>(planes[0]);
    // Row padding is filled as well: with a 256-byte pitch and 36 lines that is 64 × 36 = 2,304
    // words.
    std::fill(words, words + pitches[0] / 4 * height, colour);
    CVideoFrames::Display(opaque, nullptr);
    return 1;
}

// Only exact colour matches count, so blended edge pixels from scaling would lower the total.
int PixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

} // namespace

class CVideoFramesTest : public QObject {
    Q_OBJECT

private slots:
    void PicturesFillTheSurfaceUntilCleared()
    {
        QWidget surface;
        surface.resize(160, 90);
        CVideoFrames frames;
        frames.Attach(&surface);

        // A 64×36 picture has the same shape as the 160×90 surface, so scaled up it should cover
        // all 14,400 pixels.
        QCOMPARE(HandOver(frames, 64, 36, qRgb(0, 255, 0)), 1u);

        const QImage shown = surface.grab().toImage();
        QCOMPARE(PixelsOf(shown, kGreen), 160 * 90);

        frames.Clear();
        QCOMPARE(PixelsOf(surface.grab().toImage(), kGreen), 0);
    }

    void APictureTooLargeToHoldIsToldOnTheSurface()
    {
        QWidget surface;
        surface.resize(400, 120);
        CVideoFrames frames;
        frames.Attach(&surface);
        const QImage empty = surface.grab().toImage();

        QCOMPARE(HandOver(frames, 1'000'000, 1'000'000, qRgb(0, 255, 0)), 0u);

        // The notice comes through the window thread's queue.
        QTRY_VERIFY(surface.grab().toImage() != empty);
        // A notice counts as shown once more than 100 pixels are brighter than grey level 100.
        const QImage told = surface.grab().toImage();
        int lit = 0;
        for (int y = 0; y < told.height(); ++y)
            for (int x = 0; x < told.width(); ++x)
                lit += qGray(told.pixel(x, y)) > 100;
        QVERIFY(lit > 100);
    }
};

QTEST_MAIN(CVideoFramesTest)
#include "CVideoFramesTest.moc"
