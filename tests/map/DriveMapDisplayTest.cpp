#include "library/CDriveExplorer.h"
#include "library/CRecordingLibrary.h"
#include "map/CMapWebView.h"
#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/qt/EvaluateInPage.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The drive on the real map page: clicks on a route and elsewhere come back
// through the web channel, and the "recordings near here" popup lists what
// the place search returns.

using namespace fixtures;

namespace {

// Northwards at 40 km/h, 11 m a second.
std::vector<GpsSample> Road(double latitude)
{
    std::vector<GpsSample> records;
    for (int i = 0; i < 60; ++i)
        records.push_back(FixAtDegrees(latitude + i / 10000.0, 121.5, 40));
    return records;
}

// The same with the receiver losing its fix for records 10 to 18: the line
// runs straight from record 9 to record 19.
std::vector<GpsSample> RoadWithGap(double latitude)
{
    std::vector<GpsSample> records = Road(latitude);
    for (std::size_t i = 10; i <= 18; ++i)
        records[i].flags = 0;
    return records;
}

QVariant Evaluate(QWebEnginePage* page, const QString& script)
{
    return EvaluateInPage(page, script, 5000);
}

QPoint PointOf(CMapWebView& map, const QString& latLng)
{
    const QStringList xy = Evaluate(map.page(), QStringLiteral(
        "(function () { var p = map.latLngToContainerPoint(%1); return p.x + ',' + p.y; })()").arg(latLng))
                               .toString()
                               .split(',');
    return xy.size() == 2 ? QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())) : QPoint(-1, -1);
}

} // namespace

class DriveMapDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UseTimeZone("Asia/Taipei");
        // No settings file of the machine's: the map looks in the current directory.
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        WriteRecording(m_card / "FILE0001.MOV", {.date = At(10, 0, 0), .gps = RoadWithGap(25.0)});
        WriteRecording(m_card / "FILE0002.MOV", {.date = At(10, 1, 0), .gps = Road(25.006)});
        m_library.Attach({});
        QCOMPARE(m_library.Load(m_card.Path(), ""), 1);
        QCOMPARE(m_library.Files().size(), std::size_t{2});
    }

    void init()
    {
        m_map = std::make_unique<CMapWebView>();
        m_map->resize(640, 480);
        m_map->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
        QSignalSpy loaded(m_map.get(), &QWebEngineView::loadFinished);
        m_map->LoadPage(0);
        QVERIFY(loaded.wait(20000));
        m_drive = std::make_unique<CDriveExplorer>(m_library);
        m_drive->Attach(&m_map->Presenter(), nullptr);
        QCOMPARE(m_library.SelectFile(0), 1);
        m_drive->ShowCurrentFile();
        // Close in on the join of the two files, where both routes show.
        m_map->RunScript("map.setView([25.0059, 121.5], 17, { animate: false })");
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(m_map->page(), "Object.keys(driveRoutes).join(',') + ';' + "
                                                          "currentDriveFile + ';' + (bridge !== null)")
                                      .toString(),
                                  QString("0,1;0;true"), 10000);
    }

    void cleanup()
    {
        m_drive.reset();
        m_map.reset();
    }

    // A click a few pixels off the drawn line seeks to where the car was
    // there, between two fixes as well as beside one.
    void ClickOnTheRoutePlaysThatFileFromThen_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<double>("centre");
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("ms");
        QTest::newRow("beside the eleventh fix of the second file")
            << "driveRoutes[1].points[10]" << 25.0059 << 1 << 10000;
        QTest::newRow("halfway across ten seconds without a fix")
            << "L.latLng(25.0014, 121.5)" << 25.0014 << 0 << 14000;
    }

    void ClickOnTheRoutePlaysThatFileFromThen()
    {
        QFETCH(QString, place);
        QFETCH(double, centre);
        QFETCH(int, file);
        QFETCH(int, ms);

        m_map->RunScript(QString("map.setView([%1, 121.5], 17, { animate: false })").arg(centre).toStdString());
        // The view snaps to whole pixels, a hundred-thousandth of a degree here.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(Evaluate(m_map->page(), "map.getCenter().lat").toDouble() - centre) < 2e-5,
                                 10000);
        QSignalSpy routes(&m_map->Bridge(), &CMapBridge::RouteClicked);
        QSignalSpy places(&m_map->Bridge(), &CMapBridge::PlaceClicked);
        QTest::mouseClick(m_map->focusProxy(), Qt::LeftButton, {}, PointOf(*m_map, place) + QPoint(2, 0));
        QTRY_COMPARE_WITH_TIMEOUT(routes.count(), 1, 10000);
        QCOMPARE(places.count(), 0);
        const QList<QVariant> click = routes.first();
        QCOMPARE(click.at(0).toInt(), m_drive->Card());
        QCOMPARE(click.at(1).toInt(), file);
        const std::optional<FileMoment> moment =
            m_drive->RoutePointMoment(click.at(0).toInt(), click.at(1).toInt(), click.at(2).toInt(), click.at(3).toDouble());
        QVERIFY(moment);
        QCOMPARE(moment->file, file);
        // A pixel is a tenth of a second's drive here.
        QVERIFY2(std::abs(moment->ms - ms) <= 200, qPrintable(QString::number(moment->ms)));
    }

    void PopupListsWhatTheSearchReturns()
    {
        QSignalSpy places(&m_map->Bridge(), &CMapBridge::PlaceClicked);
        QSignalSpy plays(&m_map->Bridge(), &CMapBridge::PlayRequested);
        m_map->Presenter().ShowTexts({"Near", "Radius", "Nothing", "Hint", "Follow", {"b", "a", "c", "j"}});
        // 100 pixels east of the join: about 120 m off the road at this zoom.
        const QPoint point = PointOf(*m_map, "driveRoutes[1].points[0]") + QPoint(100, 0);
        QTest::mouseClick(m_map->focusProxy(), Qt::LeftButton, {}, point);
        QTRY_COMPARE_WITH_TIMEOUT(places.count(), 1, 10000);
        const double latitude = places.first().at(0).toDouble();
        const double longitude = places.first().at(1).toDouble();
        QCOMPARE(places.first().at(2).toDouble(), 50.0);
        QVERIFY(std::abs(latitude - 25.006) < 0.0005);
        QVERIFY(longitude > 121.5005 && longitude < 121.502);

        std::vector<PlaceHit> hits = m_drive->Near(latitude, longitude, 50);
        QVERIFY(hits.empty());
        m_map->Presenter().ShowNearby(latitude, longitude, 50, m_drive->Card(), hits, m_library.Files());
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(m_map->page(), "document.querySelector('.nearby-none') ? "
                                                          "document.querySelector('.nearby-none').textContent : ''")
                                      .toString(),
                                  QString("Nothing"), 10000);

        // A wider radius typed into the popup asks again.
        Evaluate(m_map->page(), "var input = document.querySelector('.nearby-radius-input'); input.value = '300'; "
                                "input.dispatchEvent(new Event('change'));");
        QTRY_COMPARE_WITH_TIMEOUT(places.count(), 2, 10000);
        QCOMPARE(places.at(1).at(2).toDouble(), 300.0);
        // The drive passes there once, across the join of its two recordings:
        // one hit, in the recording where it came nearest.
        hits = m_drive->Near(latitude, longitude, 300);
        QCOMPARE(hits.size(), std::size_t{1});
        m_map->Presenter().ShowNearby(latitude, longitude, 300, m_drive->Card(), hits, m_library.Files());
        QTRY_COMPARE_WITH_TIMEOUT(
            Evaluate(m_map->page(), "Array.from(document.querySelectorAll('.nearby-list option'))"
                                    ".map(function (o) { return o.textContent; }).join('|')")
                .toString(),
            QString("2012-05-06 10:01:00   FILE0002.MOV   %1 m").arg(qRound(hits[0].distanceM)), 10000);

        Evaluate(m_map->page(), "document.querySelectorAll('.nearby-list option')[0]"
                                ".dispatchEvent(new MouseEvent('dblclick', { bubbles: true }))");
        QTRY_COMPARE_WITH_TIMEOUT(plays.count(), 1, 10000);
        QCOMPARE(plays.first().at(0).toInt(), m_drive->Card());
        QCOMPARE(plays.first().at(1).toInt(), 1);
        QCOMPARE(plays.first().at(2).toLongLong(), qint64{0});

        // Wider than the search goes: searched at the widest it goes.
        Evaluate(m_map->page(), "var input = document.querySelector('.nearby-radius-input'); input.value = '250000'; "
                                "input.dispatchEvent(new Event('change'));");
        QTRY_COMPARE_WITH_TIMEOUT(places.count(), 3, 10000);
        QCOMPARE(places.at(2).at(2).toDouble(), CMapBridge::kMaxRadiusM);
    }

    // The China map draws in GCJ-02; a click there is turned back into the
    // camera's WGS-84 before the search (Shanghai, off by about 500 m otherwise).
    void ChinaMapClicksComeBackInWgs84()
    {
        QSignalSpy loaded(m_map.get(), &QWebEngineView::loadFinished);
        m_map->LoadPage(1);
        QVERIFY(loaded.wait(20000));
        const QStringList back =
            Evaluate(m_map->page(), "(function () { var p = page.fromWgs84(31.1774276, 121.5272106);"
                                    " var w = wgs84Of(L.latLng(p[0], p[1]));"
                                    " return p[0].toFixed(6) + ',' + w[0].toFixed(7) + ',' + w[1].toFixed(7); })()")
                .toString()
                .split(',');
        QCOMPARE(back, QStringList({"31.175304", "31.1774276", "121.5272106"}));
    }

private:
    QTemporaryDir m_dir;
    TempFolder m_card;
    CRecordingLibrary m_library;
    std::unique_ptr<CMapWebView> m_map;
    std::unique_ptr<CDriveExplorer> m_drive;
};

QTEST_MAIN(DriveMapDisplayTest)
#include "DriveMapDisplayTest.moc"
