/*
 * Checks the pure geometry functions behind the main window: the child layout for an 800 x 560
 * client with the curves 100 high, how out-of-range wanted sizes are clamped, the side-by-side
 * video fitting, the window sizes derived from a monitor, and the shaped window region. Most
 * checks are data-driven. Each _data slot computes the actual rectangles and pairs them with
 * expected ones in named rows, and the matching slot only compares them, so a failure names the
 * row.
 */
#include "app/ChildLayout.h"
#include "app/FitVideoRects.h"
#include "app/WindowSizes.h"

#include <QTest>

// The main window's geometry as pure arithmetic: where each child goes,
// the video fitting, the fixed window sizes and the window's outline.

namespace {

// The expected rows add this height to the video row's bottom to place the curves and the group
// list.
constexpr int kCurvesHeight = 100;

LayoutParameters DefaultParameters()
{
    LayoutParameters parameters;
    parameters.gsensorHeight = kCurvesHeight;
    return parameters;
}

// As the rows show, right and bottom are exclusive: Edges(555, 48, 795, 288) is 240 wide, the same
// width as QRect(555, 0, 240, 0) in the map-off row.
QRect Edges(int left, int top, int right, int bottom)
{
    return RectFromEdges(left, top, right, bottom);
}

} // namespace

class WindowGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void LayoutAt800x560_data()
    {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QRect>("expected");
        // The layout is computed once, and each row copies one of its rectangles.
        const ChildLayout layout = LayoutForClientSize(800, 560, DefaultParameters());
        const WindowButtons<QRect>& b = layout.buttons;
        // lh = 120, gh = 100: the video row ends at 560 - 99 - 120 - 100 = 241.
        const int vb = 241;
        const struct {
            const char* name;
            QRect place;
            QRect rect;
        } rows[] = {
            {"close", b.close, QRect(768, 2, 25, 25)},
            {"maximise", b.maximise, QRect(741, 2, 25, 25)},
            {"minimise", b.minimise, QRect(714, 2, 25, 25)},
            {"about", b.about, QRect(687, 2, 25, 25)},
            {"L", b.sizeL, QRect(641, 11, 16, 16)},
            {"M", b.sizeM, QRect(621, 11, 16, 16)},
            {"S", b.sizeS, QRect(601, 11, 16, 16)},
            {"map 555..795, 48..288", layout.map, Edges(555, 48, 795, 288)},
            {"file list 293..496", layout.fileList, Edges(555, 293, 795, 496)},
            {"video 1 5..272", layout.videoPanel1, Edges(5, 48, 272, vb)},
            {"video 2 272..549", layout.videoPanel2, Edges(272, 48, 549, vb)},
            {"position slider", layout.position, QRect(5, vb, 544, 20)},
            {"curves keep their height", *layout.gsensor, Edges(5, vb + 25, 549, vb + 25 + kCurvesHeight)},
            {"group list", layout.groupList, Edges(5, vb + 30 + kCurvesHeight, 549, 496)},
            {"progress board", layout.progress, QRect(5, vb - 30, 267, 30)},
            {"OPEN", b.open, QRect(8, 516, 48, 36)},
            {"SNAP", b.snap, QRect(56, 516, 48, 36)},
            {"SAVE", b.save, QRect(104, 516, 48, 36)},
            {"DEL", b.del, QRect(152, 516, 48, 36)},
            {"Conf", b.conf, QRect(200, 516, 48, 36)},
            {"SLOW", b.slow, QRect(268, 512, 40, 40)},
            {"STOP", b.stop, QRect(309, 512, 40, 40)},
            {"PLAY", b.play, QRect(350, 504, 48, 48)},
            {"FAST ends at 440", b.fast, Edges(399, 512, 439, 552)},
            {"Vol", b.mute, QRect(450, 520, 12, 24)},
            {"volume", layout.volume, QRect(464, 524, 80, 20)},
            {"Loop", b.loop, QRect(605, 520, 32, 32)},
            {"KML", b.kml, QRect(639, 520, 32, 32)},
            {"MAP", b.map, QRect(673, 520, 32, 32)},
            {"GSR", b.gsr, QRect(707, 520, 32, 32)},
            {"LOCK", b.lock, QRect(741, 520, 32, 32)},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.place << row.rect;
    }

    void LayoutAt800x560()
    {
        QFETCH(QRect, place);
        QFETCH(QRect, expected);
        QCOMPARE(place, expected);
    }

    void SplittersAt800x560()
    {
        const ChildLayout layout = LayoutForClientSize(800, 560, DefaultParameters());
        // mapSplitter is optional and compared as an optional. It spans the right column from the
        // map's top to the file list's bottom, while the panel splitter fills the 5-pixel gap from
        // 550 to 555 between the two columns.
        QCOMPARE(layout.mapSplitter, std::optional(Edges(555, 48, 795, 496)));
        QCOMPARE(layout.panelSplitter, Edges(550, 48, 555, 496));
        // 366 is the curves' bottom, 241 + 25 + 100, and 371 is the group list's top, so this
        // splitter fills the gap between them.
        QCOMPARE(layout.groupSplitter, Edges(5, 366, 549, 371));
    }

    void WantedSizesAreClampedOnUse_data()
    {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QRect>("expected");
        const auto at800x560 = [](const LayoutParameters& parameters) {
            return LayoutForClientSize(800, 560, parameters);
        };
        LayoutParameters p = DefaultParameters();

        p.rightPanelWidth = 5000;  // panel splitter dragged far left: at most w - 20
        // At w = 800 the column is 780 wide and runs from 15 to 795, ending 5 short of the
        // client's right edge.
        QTest::newRow("right column at most w - 20") << at800x560(p).fileList << Edges(15, 288 + 5, 795, 496);
        p.rightPanelWidth = -300;  // dragged far right: at least 20
        QTest::newRow("right column at least 20") << at800x560(p).fileList << Edges(775, 293, 795, 496);
        p = DefaultParameters();
        p.mapHeight = 1000;
        // h - 127 is 433 at h = 560, so the map ends at 48 + 433 = 481.
        QTest::newRow("map at most h - 127") << at800x560(p).map << Edges(555, 48, 795, 48 + 433);
        p.mapHeight = 3;
        QTest::newRow("map at least 20") << at800x560(p).map << Edges(555, 48, 795, 68);
        p = DefaultParameters();
        p.groupListHeight = 1000;  // h - gh - 152 = 308
        // A group list of 308 leaves the video row only 5 pixels, from 48 to 53.
        QTest::newRow("group list at most h - gh - 152") << at800x560(p).videoPanel1 << Edges(5, 48, 272, 53);
        p.groupListHeight = 0;
        QTest::newRow("group list at least 20") << at800x560(p).groupList << Edges(5, 471, 549, 496);
        p = DefaultParameters();
        p.mapPanelOn = false;
        // With the map off, the map rectangle keeps its column's x and width of 240 but gets top
        // and height 0, and the file list takes the whole column from 48.
        QTest::newRow("map off: no height") << at800x560(p).map << QRect(555, 0, 240, 0);
        QTest::newRow("map off: file list from the top") << at800x560(p).fileList << Edges(555, 48, 795, 496);
        p = DefaultParameters();
        p.gsensorPanelOn = false;  // vb = 560 - 99 - 120 = 341
        QTest::newRow("curves off: taller videos") << at800x560(p).videoPanel2 << Edges(272, 48, 549, 341);
        // Without curves the group list starts at 341 + 25 = 366, right after the slider.
        QTest::newRow("curves off: group list below slider") << at800x560(p).groupList << Edges(5, 366, 549, 496);
    }

    void WantedSizesAreClampedOnUse()
    {
        QFETCH(QRect, place);
        QFETCH(QRect, expected);
        QCOMPARE(place, expected);
    }

    void MapSplitterOnlyWhileTheMapIsOn()
    {
        LayoutParameters p = DefaultParameters();
        p.mapPanelOn = false;
        // A panel that is off is an empty optional, not an empty rectangle; this holds for the map
        // splitter and for the curves.
        QVERIFY(!LayoutForClientSize(800, 560, p).mapSplitter);
        p.gsensorPanelOn = false;
        QVERIFY(!LayoutForClientSize(800, 560, p).gsensor);
    }

    void FitVideoRects_data()
    {
        QTest::addColumn<std::optional<QSize>>("picture");
        QTest::addColumn<QRect>("primary");
        QTest::addColumn<QRect>("partner");
        // Panels 160 x 100 and 170 x 100 side by side.
        QTest::newRow("no picture fills the panels") << std::optional<QSize>() << QRect(0, 0, 160, 100)
                                                     << QRect(160, 0, 170, 100);
        // 1600 x 1000 has panel 1's 16:10 shape, so both panels keep their own rectangles, even
        // though panel 2 is wider.
        QTest::newRow("16:10 fits exactly") << std::optional(QSize(1600, 1000)) << QRect(0, 0, 160, 100)
                                            << QRect(160, 0, 170, 100);
        // 1920 x 1080 at panel 1's width of 160 is 90 high, centred with (100 - 90) / 2 = 5 above.
        // Panel 2 gets the same height and offset at its full width of 170.
        QTest::newRow("wide picture: letterbox from panel 1")
            << std::optional(QSize(1920, 1080)) << QRect(0, 5, 160, 90) << QRect(160, 5, 170, 90);
        // 640 x 480 at height 100 is 133 wide, offset (160 - 133) / 2 = 13 in panel 1. Panel 2
        // uses the same width and offset from its own left edge, 160 + 13 = 173.
        QTest::newRow("narrow picture: same width and offset in both")
            << std::optional(QSize(640, 480)) << QRect(13, 0, 133, 100) << QRect(173, 0, 133, 100);
    }

    void FitVideoRects()
    {
        QFETCH(std::optional<QSize>, picture);
        QFETCH(QRect, primary);
        QFETCH(QRect, partner);
        const VideoRects fitted = ::FitVideoRects(QRect(0, 0, 160, 100), QRect(160, 0, 170, 100), picture);
        QCOMPARE(fitted.primary, primary);
        QCOMPARE(fitted.partner, partner);
    }

    void WindowSizes_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<QRect>("small");
        QTest::addColumn<QRect>("medium");
        QTest::addColumn<QRect>("large");
        // Small is 800 x 560 centred: (1920 - 800) / 2 = 560 and (1080 - 560) / 2 = 260. Medium is
        // 80% of the monitor, 1536 x 864, placed an eighth of the monitor in, at 240, 135. Large
        // is the whole monitor.
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QRect(560, 260, 800, 560)
                                     << QRect(240, 135, 1536, 864) << QRect(0, 0, 1920, 1080);
        // 80% of 1000 x 600 is 800 x 480, below the 560 minimum height, so medium stays 800 x 560,
        // placed at the eighth, 125, 75.
        QTest::newRow("1000 x 600 keeps the minimum")
            << QRect(0, 0, 1000, 600) << QRect(100, 20, 800, 560) << QRect(125, 75, 800, 560) << QRect(0, 0, 1000, 600);
        // Every offset counts from the monitor's own origin. Small sits at 1920 + 240. Medium is
        // 1024 x 819, since 1024 * 0.8 = 819.2 is cut down, and sits at 1920 + 160, 128.
        QTest::newRow("second monitor") << QRect(1920, 0, 1280, 1024) << QRect(2160, 232, 800, 560)
                                        << QRect(2080, 128, 1024, 819) << QRect(1920, 0, 1280, 1024);
    }

    void WindowSizes()
    {
        QFETCH(QRect, monitor);
        QFETCH(QRect, small);
        QFETCH(QRect, medium);
        QFETCH(QRect, large);
        QCOMPARE(SmallWindowRect(monitor), small);
        QCOMPARE(MediumWindowRect(monitor), medium);
        QCOMPARE(LargeWindowRect(monitor), large);
    }

    void FullScreenIsOnePixelShorterWhenTheClientSpansTheMonitor_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("height");
        // The height drops to 1079 only when the client matches the monitor in width or in height.
        QTest::newRow("smaller client") << QSize(800, 560) << 1080;
        QTest::newRow("same width") << QSize(1920, 560) << 1079;
        QTest::newRow("same height") << QSize(800, 1080) << 1079;
    }

    void FullScreenIsOnePixelShorterWhenTheClientSpansTheMonitor()
    {
        QFETCH(QSize, client);
        QFETCH(int, height);
        QCOMPARE(FullScreenWindowRect(QRect(0, 0, 1920, 1080), client), QRect(0, 0, 1920, height));
    }

    void GripNeverMakesTheWindowSmallerThanTheMinimum()
    {
        // Each axis is raised to the 800 x 560 minimum on its own: 300 becomes 800 while 900
        // stays, and -5 becomes 560 while 1000 stays.
        QCOMPARE(GripWindowSize(QPoint(300, 900)), QSize(800, 900));
        QCOMPARE(GripWindowSize(QPoint(1000, -5)), QSize(1000, 560));
    }

    void RegionCutsTheTopLeftCorner()
    {
        // With false the region is shaped; with true it is the plain full rectangle, as the last
        // check shows.
        const QRegion region = WindowRegion(QSize(800, 560), false);
        QVERIFY(!region.contains(QPoint(0, 0)));
        QVERIFY(!region.contains(QPoint(6, 6)));      // outside the radius-30 quarter circle
        QVERIFY(!region.contains(QPoint(12, 2)));
        QVERIFY(!region.contains(QPoint(2, 12)));
        QVERIFY(region.contains(QPoint(12, 12)));     // inside it
        QVERIFY(region.contains(QPoint(31, 0)));      // the top edge past the cut
        QVERIFY(!region.contains(QPoint(799, 0)));    // the other corners are just rounded
        QVERIFY(region.contains(QPoint(797, 3)));
        QVERIFY(!region.contains(QPoint(0, 559)));
        QVERIFY(region.contains(QPoint(400, 280)));
        QCOMPARE(WindowRegion(QSize(800, 560), true), QRegion(0, 0, 800, 560));
    }
};

QTEST_MAIN(WindowGeometryTest)
#include "WindowGeometryTest.moc"
