// Timings of the map view in the real web engine, run by hand under Xvfb:
//  - a one-hour route (36,000 path_plot calls, as a recording's telemetry
//    sends them) from the first call until the page's polyline holds every
//    point, on both pages;
//  - the window thread's cost of moving the vehicle during playback, 10 calls a
//    second, for a vehicle standing, in town and on a motorway, on both
//    pages, beside that of a call the page does nothing with. The map sits in
//    an 800 x 560 window where the main window puts it, or has the size given
//    as "map_bench WIDTH HEIGHT" (a map panel the user made larger).
#include "app/ChildLayout.h"
#include "map/CMapWebView.h"
#include "support/qt/EvaluateInPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kRoutePoints = 36000;
constexpr int kRouteRuns = 5;
constexpr int kRounds = 10;
constexpr int kCallsPerRound = 10;
constexpr double kCallIntervalMs = 100;

QVariant Evaluate(QWebEnginePage* page, const QString& script)
{
    return EvaluateInPage(page, script, 30000);
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A drive through Shanghai, about 10 m per point, as "path_plot(lat,lon)".
std::vector<std::string> RouteCalls()
{
    std::vector<std::string> calls;
    calls.reserve(kRoutePoints);
    char text[64];
    for (int i = 0; i < kRoutePoints; ++i) {
        std::snprintf(text, sizeof text, "path_plot(%f,%f)", 31.10 + i * 0.00009, 121.40 + (i % 600) * 0.0001);
        calls.emplace_back(text);
    }
    return calls;
}

double RouteMs(CMapWebView& map, const std::vector<std::string>& calls)
{
    map.RunScript("path_delete()");
    while (Evaluate(map.page(), "plannedRoute.line.getLatLngs().length").toInt() != 0) {
    }

    QElapsedTimer clock;
    clock.start();
    for (const std::string& call : calls)
        map.RunScript(call);
    while (Evaluate(map.page(), "plannedRoute.line.getLatLngs().length").toInt() != kRoutePoints) {
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void BenchRoute(CMapWebView& map, const char* name)
{
    const std::vector<std::string> calls = RouteCalls();
    std::vector<double> runs;
    for (int i = 0; i < kRouteRuns; ++i)
        runs.push_back(RouteMs(map, calls));
    std::printf("%-10s 36,000-point route: median %.0f ms, best %.0f ms, worst %.0f ms (%d runs)\n", name,
                Median(runs), *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()), kRouteRuns);
}

// A whole drive of 60 one-minute files, 600 points each, as the drive
// explorer sends it: one call per file, in one batch.
std::vector<std::string> GroupRouteCalls()
{
    std::vector<std::string> calls = {"drive_clear()"};
    char text[64];
    for (int file = 0; file < 60; ++file) {
        std::string call = "drive_route(" + std::to_string(file) + ",[";
        for (int i = 0; i < 600; ++i) {
            const int n = file * 600 + i;
            std::snprintf(text, sizeof text, "%s%f,%f", i ? "," : "", 31.10 + n * 0.00009, 121.40 + (n % 600) * 0.0001);
            call += text;
        }
        calls.push_back(call + "])");
    }
    calls.emplace_back("drive_current(0)");
    return calls;
}

double GroupRouteMs(CMapWebView& map, const std::vector<std::string>& calls)
{
    map.RunScript("drive_clear()");
    while (Evaluate(map.page(), "Object.keys(driveRoutes).length").toInt() != 0) {
    }
    QElapsedTimer clock;
    clock.start();
    for (const std::string& call : calls)
        map.RunScript(call);
    while (Evaluate(map.page(), "currentDriveFile").toInt() != 0) {
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void BenchGroupRoutes(CMapWebView& map, const char* name)
{
    const std::vector<std::string> calls = GroupRouteCalls();
    std::vector<double> runs;
    for (int i = 0; i < kRouteRuns; ++i)
        runs.push_back(GroupRouteMs(map, calls));
    std::printf("%-10s 60 files, 36,000 points: median %.0f ms, best %.0f ms, worst %.0f ms (%d runs)\n", name,
                Median(runs), *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()), kRouteRuns);
    map.RunScript("drive_clear()");
}

// Frames the web view has presented: each costs the window thread a copy of
// the page's picture and a composition of the window. The view draws
// through a window of its own, made when it first shows a page.
int g_frames = 0;

void CountFrames()
{
    static std::set<QQuickWindow*> counted;
    for (QWindow* window : QGuiApplication::allWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && counted.insert(quick).second)
            QObject::connect(quick, &QQuickWindow::afterRendering, [] { ++g_frames; });
    }
}

struct Cost {
    double cpuMs = 0;
    int frames = 0;
};

// One second with or without calls, measured on the window thread.
Cost Second(const std::function<void()>& call)
{
    const double cpuStart = ThreadCpuMs();
    const int framesStart = g_frames;
    for (int i = 0; i < kCallsPerRound; ++i) {
        if (call) {
            call();
            QCoreApplication::processEvents();
        }
        QTest::qWait(static_cast<int>(kCallIntervalMs));
    }
    return {ThreadCpuMs() - cpuStart, g_frames - framesStart};
}

// Window thread cost of `call` at 10 calls a second: wall time of the call
// and of the event loop turn that sends it, and thread CPU time and frames
// per call above an idle window thread. Seconds with calls alternate with
// idle ones, so that a change in the background load falls on both.
void BenchTenPerSecond(const char* name, const std::function<void(int)>& call)
{
    std::vector<double> callAndSend;
    int index = 0;
    Cost busy;
    Cost idle;
    for (int round = 0; round < kRounds; ++round) {
        const Cost calls = Second([&] {
            QElapsedTimer clock;
            clock.start();
            call(index++);
            QCoreApplication::processEvents();
            callAndSend.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        });
        const Cost quiet = Second(nullptr);
        busy = {busy.cpuMs + calls.cpuMs, busy.frames + calls.frames};
        idle = {idle.cpuMs + quiet.cpuMs, idle.frames + quiet.frames};
    }
    const double calls = kRounds * kCallsPerRound;
    std::printf("%-40s call and send median %.3f ms, worst %.3f ms; window thread %.3f ms CPU and %.2f frames per call above idle\n",
                name, Median(callAndSend), *std::max_element(callAndSend.begin(), callAndSend.end()),
                (busy.cpuMs - idle.cpuMs) / calls, (busy.frames - idle.frames) / calls);
}

// A drive at `kmh` heading north-east from Shanghai, one position per call,
// in decimal degrees.
std::function<void(int)> Drive(CMapWebView& map, double kmh)
{
    return [&map, kmh](int call) {
        constexpr double kMetresPerDegree = 111320;
        const double latitude = 31.10;
        const double step = kmh / 3.6 * (kCallIntervalMs / 1000) * std::sqrt(0.5) / kMetresPerDegree;
        map.Presenter().MoveVehicle({latitude + call * step, 121.40 + call * step / std::cos(latitude * M_PI / 180)});
    };
}

} // namespace

int main(int argc, char** argv)
{
    // As the program itself runs.
    qputenv("QT_WIDGETS_RHI", "1");
    QApplication app(argc, argv);

    // The map where the main window puts it at its smallest size.
    QWidget window;
    window.resize(800, 560);
    LayoutParameters layout;
    const QRect mapArea = LayoutForClientSize(800, 560, layout).map;
    auto* placeholder = new QWidget(&window);
    placeholder->setObjectName(QString::number(CMapWebView::kPlaceholderId));
    placeholder->setGeometry(mapArea);
    CMapWebView map;
    map.PlaceInParent(&window);
    if (argc > 2)
        map.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    std::printf("map %d x %d in a %d x %d window\n", map.width(), map.height(), window.width(), window.height());

    for (const int choice : {0, 1}) {
        const char* const pageName = choice == 0 ? "world map" : "China map";
        QSignalSpy loaded(&map, &QWebEngineView::loadFinished);
        map.LoadPage(choice);
        if (!loaded.wait(30000)) {
            std::fprintf(stderr, "%s did not load\n", pageName);
            return 1;
        }
        BenchRoute(map, pageName);
        BenchGroupRoutes(map, pageName);
        CountFrames();
        map.RunScript("path_delete()");
        // Measured once the page has finished with the route and its points.
        QTest::qWait(5000);
        const std::string page = std::string(pageName) + ", ";
        // A call that changes nothing on screen: the bridge alone.
        BenchTenPerSecond((page + "script without effect:").c_str(), [&map](int) { map.RunScript("void 0"); });
        BenchTenPerSecond((page + "vehicle standing:").c_str(), Drive(map, 0));
        BenchTenPerSecond((page + "town, 50 km/h:").c_str(), Drive(map, 50));
        BenchTenPerSecond((page + "motorway, 120 km/h:").c_str(), Drive(map, 120));
    }
    return 0;
}
