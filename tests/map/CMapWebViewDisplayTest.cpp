#include "map/CMapWebView.h"
#include "support/qt/EvaluateInPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include <memory>

// The map pages in the real web engine. The network is closed here, so no
// tile ever loads; the routes and the marker are read back from the page.
// World map inputs come back unchanged; China map inputs come back in
// GCJ-02, checked against published reference conversions.

namespace {

// WGS-84 inputs and their GCJ-02 reference values, six decimals.
const char* const kShanghai = "31.1774276,121.5272106";
const char* const kShanghaiRounded = "31.177428,121.527211";
const char* const kShanghaiGcj = "31.175304,121.531542";
const char* const kShenzhen = "22.543847,113.912316";
const char* const kShenzhenGcj = "22.540796,113.917176";
const char* const kBeijingGcj = "39.913345,116.384047";
const GeoPoint kShanghaiPoint{31.1774276, 121.5272106};
const GeoPoint kShenzhenPoint{22.543847, 113.912316};

RoutePoint At(GeoPoint p) { return {0, p.latitude, p.longitude}; }
RoutePoint At(double latitude, double longitude) { return {0, latitude, longitude}; }

// The planned route, the driven route and the marker, each point as
// "lat,lon" with six decimals, route points joined by blanks, "" for a hidden
// marker; last "centred" when the view is centred on the marker to the pixel
// (the view snaps to whole pixels), else its centre.
const char* const kReadState = R"(
    (function () {
        function text(p) { return p.lat.toFixed(6) + ',' + p.lng.toFixed(6); }
        var offset = map.latLngToContainerPoint(marker.getLatLng()).distanceTo(map.getSize().divideBy(2));
        return [plannedRoute.line.getLatLngs().map(text).join(' '),
                drivenRoute.line.getLatLngs().map(text).join(' '),
                map.hasLayer(marker) ? text(marker.getLatLng()) : '',
                offset < 1 ? 'centred' : text(map.getCenter())].join(';');
    })())";

QVariant Evaluate(QWebEnginePage* page, const QString& script)
{
    return EvaluateInPage(page, script, 5000);
}

QString State(CMapWebView& map)
{
    return Evaluate(map.page(), kReadState).toString();
}

// The follow button's tooltip while it shows, else "hidden".
QString FollowButton(CMapWebView& map)
{
    return Evaluate(map.page(), "document.querySelector('.follow-control').style.display === 'none' ? 'hidden' : "
                                "document.querySelector('.follow-button').title")
        .toString();
}

// The settings file of the process: Zel.ini in the config home that
// initTestCase sets.
void WriteSettings(const QByteArray& text)
{
    QFile ini(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tavrel/Zel.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
}

bool LoadAndWait(CMapWebView& map, int mapChoice)
{
    QSignalSpy loaded(&map, &QWebEngineView::loadFinished);
    map.LoadPage(mapChoice);
    return loaded.wait(20000) && loaded.first().first().toBool();
}

} // namespace

class CMapWebViewDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The settings (and the map's web cache) of this test's own.
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath("config/Tavrel"));
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toLocal8Bit());
    }

    void init()
    {
        WriteSettings("");
        m_map = std::make_unique<CMapWebView>();
        m_map->resize(640, 480);
        m_map->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    }

    void cleanup() { m_map.reset(); }

    void CallsDrawRoutesAndMarker_data()
    {
        QTest::addColumn<int>("mapChoice");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<double>("movpos_latitude");
        QTest::addColumn<double>("movpos_longitude");
        QTest::addColumn<QString>("state");

        QTest::newRow("world map")
            << 0
            << QStringList{"pathdrived_delete()", "path_delete()", "path_plot(35.700000,139.800000)",
                           "path_plot(35.705000,139.805000)", "path_plot(35.710000,139.810000)",
                           "pathdrived_plot(35.700000,139.800000)"}
            << 35.71 << 139.0 + 48.64 / 60
            << "35.700000,139.800000 35.705000,139.805000 35.710000,139.810000;"
               "35.700000,139.800000 35.710000,139.810667;35.710000,139.810667;centred";
        // 39.911954, 116.377817 in degrees.
        QTest::newRow("China map, converted to GCJ-02 in call order")
            << 1
            << QStringList{"pathdrived_delete()", "path_delete()", QString("path_plot(%1)").arg(kShanghai),
                           QString("path_plot(%1)").arg(kShenzhen), "path_plot(39.911954,116.377817)",
                           QString("pathdrived_plot(%1)").arg(kShenzhen)}
            << 39.0 + 54.71724 / 60 << 116.0 + 22.66902 / 60
            << QString("%1 %2 %3;%2 %3;%3;centred").arg(kShanghaiGcj, kShenzhenGcj, kBeijingGcj);
        QTest::newRow("calls that fail leave the others working")
            << 0
            << QStringList{"path_plot(35.700000,139.800000)", "no_such_function(1)", "path_plot('x','y')",
                           "path_plot()", "movpos(nan, 1.000000)", "path_plot(35.710000,139.810000) // done"}
            << 35.71 << 139.0 + 48.64 / 60
            << "35.700000,139.800000 35.710000,139.810000;35.710000,139.810667;35.710000,139.810667;centred";
    }

    void CallsDrawRoutesAndMarker()
    {
        QFETCH(int, mapChoice);
        QFETCH(QStringList, calls);
        QFETCH(double, movpos_latitude);
        QFETCH(double, movpos_longitude);
        QFETCH(QString, state);

        QVERIFY(LoadAndWait(*m_map, mapChoice));
        for (const QString& call : calls)
            m_map->RunScript(call.toStdString());
        m_map->Presenter().MoveVehicle({movpos_latitude, movpos_longitude});
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), state, 10000);
    }

    // A new page, another map or the same one again, shows what the map
    // showed: the drive, the planned and driven routes and the vehicle, as if
    // they had been drawn on it.
    void PageSwitchKeepsWhatWasDrawn()
    {
        QVERIFY(LoadAndWait(*m_map, 0));
        CMapPresenter& presenter = m_map->Presenter();
        const RoutePoint tokyo[] = {At(35.7, 139.8)};
        const RoutePoint shenzhen[] = {At(kShenzhenPoint)};
        const RoutePoint shanghai[] = {At(kShanghaiPoint)};
        presenter.ShowPlannedRoute(tokyo);
        presenter.ShowPlannedRoute(shenzhen);
        presenter.ShowDrivenRoute(tokyo);
        presenter.ShowDrivenRoute(shanghai);
        const FileRoute earlierDrive[] = {{0, {}}};
        presenter.ShowDrive(2, earlierDrive);
        const FileRoute routes[] = {{0, {kShanghaiPoint}}, {1, {kShenzhenPoint}}};
        presenter.ShowDrive(3, routes);
        presenter.MarkPlayingFile(0);
        presenter.MarkPlayingFile(1);
        const EventMark marks[] = {{kShanghaiPoint, GForceEventKind::HarshAcceleration}};
        presenter.ShowEventMarks(marks);
        m_map->RunScript("map.setView([0, 0], 3)");
        presenter.MoveVehicle(kShenzhenPoint);
        const auto drive = [this] {
            return Evaluate(m_map->page(), "[Object.keys(driveRoutes).join(','), driveCard, currentDriveFile,"
                                           " driveLayer.getLayers().length, eventLayer.getLayers().length].join(';')")
                .toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString("%1;%2 %1;%1;centred").arg(kShenzhen, kShanghaiRounded),
                                  10000);
        QCOMPARE(drive(), QString("0,1;3;1;1;1"));

        QVERIFY(LoadAndWait(*m_map, 1));
        QCOMPARE(m_map->MapChoice(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString("%1;%2 %1;%1;centred").arg(kShenzhenGcj, kShanghaiGcj),
                                  10000);
        QCOMPARE(drive(), QString("0,1;3;1;1;1"));

        // Emptied routes stay empty on the next page; the vehicle stays where it was.
        presenter.ClearRoutes();
        QVERIFY(LoadAndWait(*m_map, 1));
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString(";;%1;centred").arg(kShenzhenGcj), 10000);
        QCOMPARE(drive(), QString("0,1;3;1;1;1"));
    }

    // Applying a map choice and then closing the settings with OK loads
    // twice in a row; what the map shows around the second request is drawn.
    void PageAskedForWhileAnotherLoads_data()
    {
        QTest::addColumn<int>("firstChoice");
        QTest::addColumn<int>("secondChoice");
        QTest::newRow("same page") << 1 << 1;
        QTest::newRow("other page") << 0 << 1;
    }

    void PageAskedForWhileAnotherLoads()
    {
        QFETCH(int, firstChoice);
        QFETCH(int, secondChoice);

        const RoutePoint route[] = {At(35.7, 139.8), At(kShenzhenPoint)};
        m_map->LoadPage(firstChoice);
        m_map->Presenter().ShowPlannedRoute(std::span(route).first(1));
        m_map->LoadPage(secondChoice);
        m_map->Presenter().ShowPlannedRoute(route);
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString("35.700000,139.800000 %1;;;centred").arg(kShenzhenGcj), 20000);
    }

    // At town speeds most positions fall on the pixel the vehicle is drawn
    // on (about 4 m here): the view stays put, yet every position joins the
    // driven route and the marker. A map the user dragged away, or a step
    // onto another pixel, brings the vehicle back to the centre.
    void VehicleStepsWithinItsPixel()
    {
        QVERIFY(LoadAndWait(*m_map, 0));
        Evaluate(m_map->page(), "window.viewMoves = 0; map.on('moveend', function () { ++viewMoves; });");
        QString driven = "35.710000,139.810667";
        const auto step = [&](const QString& position, bool viewMoves) {
            const int before = Evaluate(m_map->page(), "viewMoves").toInt();
            m_map->RunScript(QString("movpos(%1)").arg(position).toStdString());
            driven += ' ' + position;
            QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString(";%1;%2;centred").arg(driven, position), 10000);
            QCOMPARE(Evaluate(m_map->page(), "viewMoves").toInt() > before, viewMoves);
        };

        m_map->RunScript("movpos(35.710000,139.810667)");
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString(";%1;%1;centred").arg(driven), 10000);
        step("35.710003,139.810668", false);
        step("35.710006,139.810669", false);
        Evaluate(m_map->page(), "map.panBy([40, 30], { animate: false })");
        step("35.710008,139.810670", true);
        step("35.711000,139.811000", true);
    }

    // Dragging the map stops the view following the vehicle, so that the
    // user can look around while it drives on; a button, shown only then,
    // follows it again.
    void DraggedMapStaysUntilAskedToFollow()
    {
        QVERIFY(LoadAndWait(*m_map, 0));
        m_map->RunScript(R"(drive_texts({"title":"","radius":"","none":"","hint":"","follow":"Follow","kinds":[]}))");
        m_map->RunScript("movpos(35.710000,139.810667)");
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString(";35.710000,139.810667;35.710000,139.810667;centred"), 10000);
        QCOMPARE(FollowButton(*m_map), QString("hidden"));

        QWidget* surface = m_map->focusProxy();
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(300, 200));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(surface, QPoint(300 + step * 10, 200 + step * 5), 20);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(380, 240), 20);
        QTRY_COMPARE_WITH_TIMEOUT(FollowButton(*m_map), QString("Follow"), 10000);

        m_map->RunScript("movpos(35.711000,139.811000)");
        QTRY_VERIFY_WITH_TIMEOUT(State(*m_map).startsWith(";35.710000,139.810667 35.711000,139.811000;"
                                                          "35.711000,139.811000;"),
                                 10000);
        QVERIFY(!State(*m_map).endsWith("centred"));

        const QStringList xy = Evaluate(m_map->page(), "(function () {"
            " var r = document.querySelector('.follow-button').getBoundingClientRect();"
            " return (r.left + r.width / 2) + ',' + (r.top + r.height / 2); })()").toString().split(',');
        QCOMPARE(xy.size(), 2);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
        QTRY_VERIFY_WITH_TIMEOUT(State(*m_map).endsWith("centred"), 10000);
        QCOMPARE(FollowButton(*m_map), QString("hidden"));
        m_map->RunScript("movpos(35.712000,139.812000)");
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map).section(';', 2), QString("35.712000,139.812000;centred"), 10000);
    }

    // The map panel can be switched off while a recording loads; the page
    // draws nothing while hidden and catches up when shown again.
    void HiddenMapCatchesUpWhenShown()
    {
        QVERIFY(LoadAndWait(*m_map, 0));
        m_map->hide();
        m_map->RunScript("path_plot(35.700000,139.800000)");
        m_map->Presenter().MoveVehicle({35.71, 139.0 + 48.64 / 60});
        QTest::qWait(200);
        m_map->show();
        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString("35.700000,139.800000;35.710000,139.810667;"
                                                         "35.710000,139.810667;centred"),
                                  10000);
    }

    // What the map was given before any page, or while it loads, is drawn
    // on the page once it is there.
    void CallsBeforeThePageLoadsDrawOnIt()
    {
        CMapPresenter& presenter = m_map->Presenter();
        const RoutePoint route[] = {At(35.7, 139.8), At(35.71, 139.81)};
        const RoutePoint first[] = {At(35.0, 139.0)};
        presenter.ShowPlannedRoute(first);
        presenter.MoveVehicle({35.0, 139.0});

        QSignalSpy loaded(m_map.get(), &QWebEngineView::loadFinished);
        m_map->LoadPage(0);
        presenter.ShowPlannedRoute(std::span(route).first(1));
        QVERIFY(loaded.wait(20000));
        presenter.ShowPlannedRoute(route);

        QTRY_COMPARE_WITH_TIMEOUT(State(*m_map), QString("35.700000,139.800000 35.710000,139.810000;"
                                                         "35.000000,139.000000;35.000000,139.000000;centred"),
                                  10000);
    }

    // Leaflet's stylesheet and images are in the resources: the page is
    // complete without a network, only the tiles are missing.
    void PageIsCompleteWithoutNetwork()
    {
        QVERIFY(LoadAndWait(*m_map, 0));
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(m_map->page(), "marker.getElement().naturalWidth").toInt(), 25, 10000);
        QCOMPARE(Evaluate(m_map->page(), "getComputedStyle(document.querySelector('.leaflet-pane')).position")
                     .toString(),
                 QString("absolute"));
    }

    void PageDialogsStaySilent()
    {
        QVERIFY(LoadAndWait(*m_map, 0));
        m_map->RunScript("alert('a')");
        m_map->RunScript("confirm('b') || prompt('c') || path_plot(35.700000,139.800000)");
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(m_map->page(), "plannedRoute.line.getLatLngs().length").toInt(), 1, 10000);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::topLevelWidgets().count(), 1);
    }

    void RightClicksNeverReachThePage()
    {
        QVERIFY(LoadAndWait(*m_map, 0));
        Evaluate(m_map->page(), R"(
            window.seenButtons = [];
            window.contextMenus = 0;
            document.addEventListener('mousedown', function (e) { seenButtons.push(e.button); }, true);
            document.addEventListener('contextmenu', function () { ++contextMenus; }, true);)");
        QWidget* surface = m_map->focusProxy();
        QVERIFY(surface);

        const QPoint point(200, 200);
        QTest::mouseClick(surface, Qt::RightButton, {}, point);
        QTest::mouseDClick(surface, Qt::RightButton, {}, point);
        // The left click arrives after the right ones would have.
        QTest::mouseClick(surface, Qt::LeftButton, {}, point);
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(m_map->page(), "seenButtons.join(',')").toString(), QString("0"), 10000);
        QCOMPARE(Evaluate(m_map->page(), "contextMenus").toInt(), 0);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(m_map->findChildren<QMenu*>().count(), 0);
    }

    void TileServerFromSettings_data()
    {
        QTest::addColumn<int>("mapChoice");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("tilePrefix");
        QTest::addColumn<QString>("attribution");

        const QByteArray own = "[MAP]\nTILES0=http://127.0.0.1:9/{z}/{x}/{y}.png?q=\"'</script>\n"
                               "TILES1=http://127.0.0.1:9/china/{z}/{x}/{y}.png\n";
        QTest::newRow("world map, provider") << 0 << QByteArray() << "https://tile.openstreetmap.org/15/"
                                             << "OpenStreetMap contributors";
        QTest::newRow("world map, own server") << 0 << own << "http://127.0.0.1:9/15/" << "OpenStreetMap contributors";
        QTest::newRow("China map, provider") << 1 << QByteArray("[MAP]\nTILES0=http://127.0.0.1:9/{z}/{x}/{y}.png\n")
                                             << "https://webrd0" << "AutoNavi";
        QTest::newRow("China map, own server") << 1 << own << "http://127.0.0.1:9/china/16/" << "AutoNavi";
    }

    void TileServerFromSettings()
    {
        QFETCH(int, mapChoice);
        QFETCH(QByteArray, settings);
        QFETCH(QString, tilePrefix);
        QFETCH(QString, attribution);

        WriteSettings(settings);
        QVERIFY(LoadAndWait(*m_map, mapChoice));
        QTRY_VERIFY_WITH_TIMEOUT(
            Evaluate(m_map->page(), "document.querySelector('.leaflet-tile').src").toString().startsWith(tilePrefix),
            10000);
        QVERIFY(Evaluate(m_map->page(), "document.querySelector('.leaflet-control-attribution').textContent")
                    .toString()
                    .contains(attribution));
    }

    void PlaceInParent_data()
    {
        QTest::addColumn<bool>("withPlaceholder");
        QTest::newRow("placeholder replaced") << true;
        QTest::newRow("no placeholder, nothing changes") << false;
    }

    void PlaceInParent()
    {
        QFETCH(bool, withPlaceholder);

        QWidget mainWindow;
        mainWindow.resize(800, 560);
        auto* panel = new QWidget(&mainWindow);
        panel->setGeometry(5, 40, 700, 400);
        QPointer<QWidget> placeholder = new QWidget(panel);
        placeholder->setGeometry(10, 20, 300, 200);
        if (withPlaceholder)
            placeholder->setObjectName("1004");
        mainWindow.show();

        CMapWebView map;
        QCOMPARE(map.PlaceInParent(&mainWindow), withPlaceholder);
        if (withPlaceholder) {
            QVERIFY(placeholder.isNull());
            QCOMPARE(map.parentWidget(), &mainWindow);
            QCOMPARE(map.geometry(), QRect(17, 62, 296, 196));
            QVERIFY(map.isVisible());
            QCOMPARE(mainWindow.children().last(), &map);
        } else {
            QVERIFY(!placeholder.isNull());
            QCOMPARE(map.parentWidget(), nullptr);
            QVERIFY(!map.isVisible());
        }
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CMapWebView> m_map;
};

QTEST_MAIN(CMapWebViewDisplayTest)
#include "CMapWebViewDisplayTest.moc"
