#include "WindowFakes.h"

#include "app/CPlayerApplication.h"
#include "app/CMainWindow.h"
#include "app/ControlIds.h"
#include "map/CMapWebView.h"
#include "settings/CIniSettings.h"
#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/qt/EvaluateInPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

// The map panel in the main window, with the real web engine and the
// players replaced by stand-ins whose reports the test raises: what the map
// shows after its page is loaded again and what its popup may still do
// once another card is loaded.

using namespace fixtures;

namespace {

// Northwards at 40 km/h from `latitude`, a fix a second for a minute.
std::vector<GpsSample> Road(double latitude)
{
    std::vector<GpsSample> records;
    for (int i = 0; i < 60; ++i)
        records.push_back(FixAtDegrees(latitude + i / 10000.0, 121.5, 40));
    return records;
}

// Two recordings of one drive, a minute each; the car brakes hard 20 s into
// the first.
void WriteCard(const std::string& folder, double latitude)
{
    std::filesystem::create_directories(folder);
    std::vector<GSensorSample> braking(600, GSensorSample{0, 0, 90});
    for (std::size_t k = 200; k < 203; ++k)
        braking[k].y = -45;
    WriteRecording(folder + "/FILE0001.MOV",
                   {.date = At(10, 0, 0), .gps = Road(latitude), .gsensor = braking, .gsensorRate = 10});
    WriteRecording(folder + "/FILE0002.MOV", {.date = At(10, 1, 0), .gps = Road(latitude + 0.006)});
}

// What the map shows of the drive: the points of the planned and driven
// routes as drawn, the quiet routes shown (all but the playing file's), the
// routes kept, the playing file, whether the vehicle shows and the event
// marks.
struct ShownRoutes {
    int planned = -1;
    int driven = -1;
    int quiet = -1;
    int kept = -1;
    int playing = -1;
    bool vehicle = false;
    int eventMarks = -1;
};

const char* const kReadRoutes = R"(
    [plannedRoute.line.getLatLngs().length, drivenRoute.line.getLatLngs().length,
     driveLayer.getLayers().length, Object.keys(driveRoutes).length, currentDriveFile,
     map.hasLayer(marker) ? 1 : 0, eventLayer.getLayers().length].join(';'))";

struct MapWindow {
    TempFolder folder;
    Journal journal;
    FakePlayerPair* players = nullptr;
    FakeDialogs* dialogs = nullptr;
    std::unique_ptr<CIniSettings> settings;
    std::unique_ptr<CMainWindow> window;

    explicit MapWindow(const std::string& ini = {})
    {
        std::ofstream(folder / "Zel.ini") << ini;
        settings = std::make_unique<CIniSettings>(folder / "Zel.ini");
        auto pair = std::make_unique<FakePlayerPair>(journal);
        players = pair.get();
        window = std::make_unique<CMainWindow>(std::move(pair), [this](QWidget&) {
            auto fake = std::make_unique<FakeDialogs>();
            dialogs = fake.get();
            return fake;
        }, *settings);
        window->show();
    }

    CMapWebView& Map() const { return *window->MapView(); }
    QVariant Evaluate(const QString& script) const { return EvaluateInPage(Map().page(), script, 5000); }

    ShownRoutes Routes() const
    {
        const QStringList values = Evaluate(kReadRoutes).toString().split(';');
        if (values.size() != 7)
            return {};
        return {values[0].toInt(), values[1].toInt(), values[2].toInt(), values[3].toInt(), values[4].toInt(),
                values[5] == "1", values[6].toInt()};
    }

    // The whole drive around file 0 played from half a minute in: its 60
    // fixes planned, at least the 30 before then driven, file 1's route
    // quiet, the braking marked.
    bool ShowsTheDrive() const
    {
        const ShownRoutes shown = Routes();
        return shown.planned == 60 && shown.driven >= 30 && shown.quiet == 1 && shown.kept == 2 &&
               shown.playing == 0 && shown.vehicle && shown.eventMarks == 1;
    }

    // Marks the page shown now, so that its replacement can be told apart.
    void MarkPage() const { Evaluate("window.earlierPage = true"); }
    bool ShowsANewPage() const { return Evaluate("window.earlierPage === undefined").toBool(); }

    // Opens a card as OPEN with a disk does and lets its first recording
    // report a time, which ends the opening.
    void OpenAndPlay(const std::string& card)
    {
        window->OpenSource({MediaSource::Kind::Disk, card});
        QTRY_VERIFY_WITH_TIMEOUT(!window->IsScanning(), 10000);
        players->primary.Raise(PLAYER_PLAYING);
        players->primary.Raise(PLAYER_TIME_CHANGED, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->Playback().IsBusyOpening(), 5000);
    }

    bool WaitForPage() const
    {
        QSignalSpy loaded(&Map(), &QWebEngineView::loadFinished);
        return loaded.wait(20000) && loaded.first().first().toBool();
    }
};

} // namespace

class MapPanelDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UseTimeZone("Asia/Taipei");
        // The process-wide settings, which the map reads for its tiles, stay out of the work tree.
        QDir::setCurrent(QDir::tempPath());
    }

    // Settings closed with OK, or another map applied, load the page again:
    // the playing recording's routes and the vehicle come back with the
    // drive's quiet routes and its event marks. Closing the settings with OK
    // applies the map choice too, so the page is asked for twice in a row.
    void PageLoadedAgainShowsEveryRoute_data()
    {
        QTest::addColumn<bool>("applied");
        QTest::newRow("settings closed with OK") << false;
        QTest::newRow("China map applied") << true;
    }

    void PageLoadedAgainShowsEveryRoute()
    {
        QFETCH(bool, applied);
        MapWindow rig;
        QVERIFY(rig.WaitForPage());
        const std::string card = rig.folder / "CARD";
        WriteCard(card, 25.0);
        rig.OpenAndPlay(card);
        // Played from half a minute in: the driven route is rebuilt up to there.
        rig.window->Playback().PlayFileFrom(0, 30'000);
        QTRY_VERIFY2_WITH_TIMEOUT(rig.ShowsTheDrive(), qPrintable(rig.Evaluate(kReadRoutes).toString()), 10000);

        rig.MarkPage();
        QSignalSpy started(&rig.Map(), &QWebEngineView::loadStarted);
        QSignalSpy finished(&rig.Map(), &QWebEngineView::loadFinished);
        // Both apply the map choice while the dialog is open; OK then closes
        // it, where the other row cancels it.
        rig.dialogs->whileConfigurationOpen = [&](const ConfigurationListener& listener) {
            if (applied)
                rig.settings->WriteMapChoice(1);
            listener.mapChoiceChanged();
        };
        if (!applied)
            rig.dialogs->configurationAnswer = 0;
        rig.window->findChild<QAbstractButton*>(QString::number(IDC_CONF))->click();
        QTRY_VERIFY_WITH_TIMEOUT(rig.ShowsANewPage(), 20000);
        // The page that stays is the one asked for last.
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty() && finished.count() == started.count(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(rig.ShowsTheDrive(), qPrintable(rig.Evaluate(kReadRoutes).toString()), 10000);
    }

    // A popup listing the recordings of one card closes when another card is
    // opened; a double click on what it listed plays nothing of the new one.
    void PopupOfAnEarlierCardPlaysNothing()
    {
        MapWindow rig;
        QVERIFY(rig.WaitForPage());
        const std::string first = rig.folder / "FIRST";
        const std::string second = rig.folder / "SECOND";
        WriteCard(first, 25.0);
        WriteCard(second, 30.0);
        rig.OpenAndPlay(first);
        // Where the two recordings meet: the drive passed there once.
        emit rig.Map().Bridge().PlaceClicked(25.006, 121.5, 300);
        QTRY_COMPARE_WITH_TIMEOUT(rig.Evaluate("document.querySelectorAll('.nearby-list option').length").toInt(), 1,
                                  10000);
        rig.Evaluate("window.listed = document.querySelectorAll('.nearby-list option')[0]");

        rig.OpenAndPlay(second);
        QTRY_COMPARE_WITH_TIMEOUT(rig.Evaluate("map.hasLayer(nearbyPopup)").toBool(), false, 10000);
        const std::string playing = rig.players->primary.mediaPath;
        QSignalSpy asked(&rig.Map().Bridge(), &CMapBridge::PlayRequested);
        rig.Evaluate("listed.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }))");
        QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 10000);
        QCOMPARE(rig.players->primary.mediaPath, playing);
        QVERIFY(rig.players->primary.seeks.empty());
    }

};

int main(int argc, char** argv)
{
    // As the player starts: the web engine needs its settings before the application exists.
    CPlayerApplication::PrepareProcess();
    QApplication application(argc, argv);
    MapPanelDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "MapPanelDisplayTest.moc"
