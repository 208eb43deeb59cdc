/*
 * Checks that CArtImage loads pictures from the artwork by numeric ID, each at its own size with
 * an alpha channel, and that a failed load clears what an earlier load held.
 */
#include "controls/CArtImage.h"

#include <QTest>

class CArtImageTest : public QObject {
    Q_OBJECT

private slots:
    void LoadsArtworkById_data()
    {
        QTest::addColumn<unsigned>("id");
        QTest::addColumn<QSize>("size");
        QTest::newRow("button") << 129u << QSize(48, 48);
        QTest::newRow("four-digit ID") << 1045u << QSize(16, 16);
        QTest::newRow("picture") << 150u << QSize(32, 32);
    }
    void LoadsArtworkById()
    {
        QFETCH(unsigned, id);
        QFETCH(QSize, size);
        CArtImage png;
        // Load reports whether the ID names an image; Image() then holds that picture.
        QVERIFY(png.Load(id));
        QCOMPARE(png.Image().size(), size);
        QVERIFY(png.Image().hasAlphaChannel());
    }

    void FailedLoadLeavesHolderEmpty()
    {
        CArtImage png;
        QVERIFY(png.Load(129));
        // 130 is no image of the artwork.
        QVERIFY(!png.Load(130));
        QVERIFY(png.IsEmpty());
        QVERIFY(png.Image().isNull());
    }
};

QTEST_MAIN(CArtImageTest)
#include "CArtImageTest.moc"
