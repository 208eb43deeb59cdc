/*
 * Renders CCopyProgressBoard into a 200 x 20 image and checks that progress splits the bar at
 * percent x 2 pixels, with the bar image's colour before the split, 5,5,5 after it, and the
 * progress text as "N %". A second case checks the bar without an image and with an empty one.
 */
#include "instruments/CCopyProgressBoard.h"

#include <QTest>

namespace {

QImage Draw(const CCopyProgressBoard& board)
{
    QImage target(200, 20, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3)); // whatever is left unpainted shows as this
    board.Render(target);
    return target;
}

} // namespace

class CCopyProgressBoardTest : public QObject {
    Q_OBJECT

private slots:
    void ProgressSplitsTheBar_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("split");
        QTest::newRow("nothing filled") << 0 << "0 %" << 0;
        // 37 % of 200 pixels is column 74, the first unfilled one.
        QTest::newRow("part") << 37 << "37 %" << 74;
        QTest::newRow("full") << 100 << "100 %" << 200;
    }
    void ProgressSplitsTheBar()
    {
        QFETCH(int, percent);
        QFETCH(QString, text);
        QFETCH(int, split);
        CCopyProgressBoard board;
        board.SetBarImage(189, [] {
            QImage tile(30, 30, QImage::Format_RGB32);
            tile.fill(qRgb(120, 180, 255));
            return tile;
        }());
        board.SetProgress(percent);
        QCOMPARE(board.ProgressText(), text);
        const QImage image = Draw(board);
        // Row 3 and columns 3 and 197 lie inside the edge and away from the text.
        if (split > 3)
            QCOMPARE(image.pixel(3, 3), qRgb(120, 180, 255));
        if (split < 197)
            QCOMPARE(image.pixel(197, 3), qRgb(5, 5, 5));
        if (split > 3 && split < 197) {
            // For 37 %: column 73 shows the tile's colour, column 74 the dark rest.
            QCOMPARE(image.pixel(split - 1, 3), qRgb(120, 180, 255));
            QCOMPARE(image.pixel(split, 3), qRgb(5, 5, 5));
        }
    }

    void BarColourOrMissingBitmap()
    {
        CCopyProgressBoard board;
        board.SetProgress(50);
        // With no bar image set, even the filled half reads 5,5,5.
        QCOMPARE(Draw(board).pixel(50, 3), qRgb(5, 5, 5));
        board.SetBarImage(189, QImage()); // bitmap set but not found
        // An empty image leaves the pixel unpainted, showing the 1,2,3 background.
        QCOMPARE(Draw(board).pixel(50, 3), qRgb(1, 2, 3));
    }
};

QTEST_MAIN(CCopyProgressBoardTest)
#include "CCopyProgressBoardTest.moc"
