/*
 * Tests CMapPresenter by giving it a sink that records each page call as a string, then comparing
 * the recorded list with the expected one. ChangesBecomePageCalls checks the calls each change
 * makes at once; the two DrawAll tests check what the presenter keeps and replays on a freshly
 * loaded page, and that what was taken away stays away. Coordinates are written with six decimals,
 * so the constants here show the rounding in the expected calls.
 */
#include "map/CMapPresenter.h"

#include <QTest>

#include <functional>
#include <string>
#include <vector>

// What the presenter keeps and the page calls it makes, read from a sink
// that stands for the page.

namespace {

using Calls = std::vector<std::string>;

// Both points lie between six-decimal values: 25.0583333 is sent as 25.058333 and 121.5008333 as
// 121.500833.
const GeoPoint kTaipei{25.0583333, 121.5};
const GeoPoint kTaipeiNorth{25.0591667, 121.5008333};
const RoutePoint kRoute[] = {{0, kTaipei.latitude, kTaipei.longitude}, {2, kTaipeiNorth.latitude, kTaipeiNorth.longitude}};
// File 0 has both points and file 1 none; the empty file still gets its own drive_route(1,[])
// call.
const FileRoute kDrive[] = {{0, {kTaipei, kTaipeiNorth}}, {1, {}}};
const EventMark kMarks[] = {{kTaipeiNorth, GForceEventKind::HarshAcceleration}};

// The presenter is built with a callback that appends to calls, so calls must be declared first to
// be constructed before presenter.
struct Page {
    Calls calls;
    CMapPresenter presenter{[this](std::string_view call) { calls.emplace_back(call); }};
};

// One call per line, for the failure message.
QString Joined(const Calls& calls)
{
    QStringList list;
    for (const std::string& call : calls)
        list << QString::fromStdString(call);
    return list.join('\n');
}

} // namespace

class CMapPresenterTest : public QObject {
    Q_OBJECT

private slots:
    void ChangesBecomePageCalls()
    {
        const struct {
            const char* what;
            std::function<void(CMapPresenter&)> steps;
            Calls calls;
        } cases[] = {
            {"planned route, six decimals", [](CMapPresenter& p) { p.ShowPlannedRoute(kRoute); },
             {"path_plot(25.058333,121.500000)", "path_plot(25.059167,121.500833)"}},
            {"a new route replaces the one shown",
             [](CMapPresenter& p) {
                 // Replacing a shown route deletes it before plotting the new points; an empty
                 // route only deletes.
                 p.ShowPlannedRoute(kRoute);
                 p.ShowPlannedRoute(std::span(kRoute).subspan(1));
                 p.ShowDrivenRoute(kRoute);
                 p.ShowDrivenRoute({});
             },
             {"path_plot(25.058333,121.500000)", "path_plot(25.059167,121.500833)", "path_delete()",
              "path_plot(25.059167,121.500833)", "pathdrived_plot(25.058333,121.500000)",
              "pathdrived_plot(25.059167,121.500833)", "pathdrived_delete()"}},
            {"clearing takes off only what shows",
             [](CMapPresenter& p) {
                 // The first ClearRoutes sends nothing as nothing shows; after MoveVehicle only
                 // the driven route is deleted, after a planned route only the planned one.
                 p.ClearRoutes();
                 p.MoveVehicle(kTaipei);
                 p.ClearRoutes();
                 p.ShowPlannedRoute(kRoute);
                 p.ClearRoutes();
             },
             {"movpos(25.058333, 121.500000)", "pathdrived_delete()", "path_plot(25.058333,121.500000)",
              "path_plot(25.059167,121.500833)", "path_delete()"}},
            {"the drive, its marks and the playing file",
             [](CMapPresenter& p) {
                 // ShowDrive clears the page's drive by its number, then sends each file's route
                 // in order.
                 p.ShowDrive(3, kDrive);
                 p.ShowEventMarks(kMarks);
                 p.MarkPlayingFile(0);
                 p.CloseNearby();
             },
             {"drive_clear(3)", "drive_route(0,[25.058333,121.500000,25.059167,121.500833])", "drive_route(1,[])",
              "event_marks([[25.059167,121.500833,1]])", "drive_current(0)", "nearby_close()"}},
        };
        // A fresh Page for each case, so no calls or kept state carry over.
        for (const auto& c : cases) {
            Page page;
            c.steps(page.presenter);
            QVERIFY2(page.calls == c.calls, qPrintable(QString(c.what) + ":\n" + Joined(page.calls)));
        }
    }

    // A page that has just loaded is empty: everything kept is drawn on it,
    // the texts first, the drive under the playing recording's routes, the
    // vehicle where it last was with the driven route it extended.
    void ALoadedPageGetsEverythingKept()
    {
        Page page;
        // The texts are sent as one JSON object with its keys in alphabetical order.
        page.presenter.ShowTexts({"Near", "Radius", "None", "Hint", "Follow", {"Braking"}});
        page.presenter.ShowDrive(3, kDrive);
        page.presenter.ShowEventMarks(kMarks);
        page.presenter.MarkPlayingFile(0);
        page.presenter.ShowPlannedRoute(kRoute);
        page.presenter.ShowDrivenRoute(std::span(kRoute).first(1));
        page.presenter.MoveVehicle(kTaipeiNorth);
        page.presenter.ShowNearby(25.0, 121.5, 50, 3, {}, {});
        // Only what DrawAll sends is compared.
        page.calls.clear();

        page.presenter.DrawAll();
        // The driven route was given one point but is replayed with two, since MoveVehicle
        // appended kTaipeiNorth; after movpos it is deleted and plotted again point by point.
        const Calls all = {
            R"(drive_texts({"follow":"Follow","hint":"Hint","kinds":["Braking"],"none":"None","radius":"Radius","title":"Near"}))",
            "drive_clear(3)", "drive_route(0,[25.058333,121.500000,25.059167,121.500833])", "drive_route(1,[])",
            "event_marks([[25.059167,121.500833,1]])", "drive_current(0)",
            "path_plot(25.058333,121.500000)", "path_plot(25.059167,121.500833)",
            "movpos(25.059167, 121.500833)", "pathdrived_delete()",
            "pathdrived_plot(25.058333,121.500000)", "pathdrived_plot(25.059167,121.500833)"};
        QVERIFY2(page.calls == all, qPrintable(Joined(page.calls)));

        // Drawn again, the same; a popup belonged to the page it was made on.
        page.calls.clear();
        page.presenter.DrawAll();
        QVERIFY2(page.calls == all, qPrintable(Joined(page.calls)));
    }

    // What was taken off or replaced stays so on the next page.
    void ALoadedPageGetsOnlyWhatShowsNow()
    {
        Page page;
        // With nothing kept, DrawAll makes no call.
        page.presenter.DrawAll();
        QVERIFY(page.calls.empty());

        page.presenter.ShowDrive(3, kDrive);
        page.presenter.ShowEventMarks(kMarks);
        page.presenter.MarkPlayingFile(1);
        // A new drive drops the marks and the playing file of the one before: DrawAll sends empty
        // marks and no drive_current.
        page.presenter.ShowDrive(4, std::span(kDrive).last(1));
        page.presenter.ShowPlannedRoute(kRoute);
        page.presenter.MoveVehicle(kTaipei);
        // The planned route is emptied, so no path_plot is replayed; the vehicle keeps its place,
        // and the driven route is sent only as a delete.
        page.presenter.ClearRoutes();
        page.calls.clear();

        page.presenter.DrawAll();
        const Calls shown = {"drive_clear(4)", "drive_route(1,[])", "event_marks([])",
                             "movpos(25.058333, 121.500000)", "pathdrived_delete()"};
        QVERIFY2(page.calls == shown, qPrintable(Joined(page.calls)));
    }
};

QTEST_GUILESS_MAIN(CMapPresenterTest)
#include "CMapPresenterTest.moc"
