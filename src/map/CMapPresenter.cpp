/*
 * Keeps what the map shows and turns each change into page calls passed to `run`. Each Show or
 * Mark method updates its kept state, then draws just that part. DrawAll repeats every part on a
 * page that has just loaded. m_call is one buffer shared by the builders, rebuilt from the start
 * for each call.
 */
#include "map/CMapPresenter.h"

#include "library/TextFormat.h"
#include "map/MovePositionScript.h"

#include <utility>

namespace {

void AppendPoint(std::string& out, GeoPoint p)
{
    // Six decimals: 31.2304 becomes "31.230400,121.473700" once the longitude follows.
    AppendFixed(out, p.latitude, 6);
    out += ',';
    AppendFixed(out, p.longitude, 6);
}

} // namespace

CMapPresenter::CMapPresenter(std::function<void(std::string_view)> run)
    : m_run(std::move(run))
{
}

// In an order the page takes: the texts before the marks that show them,
// the drive under the playing recording's routes.
void CMapPresenter::DrawAll()
{
    if (!m_texts.empty())
        m_run(m_texts);
    // The drive, its marks and the playing file are drawn only once ShowDrive has given a card,
    // since drive_clear needs it.
    if (m_card) {
        DrawDrive();
        DrawEventMarks();
        DrawPlayingFile();
    }
    DrawRoute("path_plot(", m_planned);
    // The vehicle's move adds its place to the driven route, which is then
    // drawn anew from the points kept.
    if (m_vehicle) {
        m_run(MovePositionScript(m_vehicle->latitude, m_vehicle->longitude));
        m_run("pathdrived_delete()");
    }
    DrawRoute("pathdrived_plot(", m_driven);
}

void CMapPresenter::ShowPlannedRoute(std::span<const RoutePoint> route)
{
    ReplaceRoute(m_planned, route, "path_delete()", "path_plot(");
}

void CMapPresenter::ShowDrivenRoute(std::span<const RoutePoint> route)
{
    ReplaceRoute(m_driven, route, "pathdrived_delete()", "pathdrived_plot(");
}

void CMapPresenter::ReplaceRoute(std::vector<GeoPoint>& kept, std::span<const RoutePoint> route, const char* deleteCall,
                                 const char* plotCall)
{
    // The delete goes out only when something was drawn, so a first route sends plot calls alone.
    if (!kept.empty())
        m_run(deleteCall);
    kept.clear();
    for (const RoutePoint& p : route)
        kept.push_back({p.latitude, p.longitude});
    DrawRoute(plotCall, kept);
}

void CMapPresenter::ClearRoutes()
{
    if (!m_driven.empty())
        m_run("pathdrived_delete()");
    if (!m_planned.empty())
        m_run("path_delete()");
    // The vehicle is kept, so the next DrawAll still places it.
    m_driven.clear();
    m_planned.clear();
}

void CMapPresenter::MoveVehicle(GeoPoint position)
{
    m_vehicle = position;
    // The step is kept with the driven points because the page's move adds it to the driven route
    // too.
    m_driven.push_back(position);
    m_run(MovePositionScript(position.latitude, position.longitude));
}

void CMapPresenter::ShowDrive(int card, std::span<const FileRoute> routes)
{
    m_card = card;
    m_drive.assign(routes.begin(), routes.end());
    // A new drive forgets the old marks and playing file; they belong to the previous card.
    m_eventMarks.clear();
    m_playingFile = -1;
    DrawDrive();
}

void CMapPresenter::ShowEventMarks(std::span<const EventMark> marks)
{
    m_eventMarks.assign(marks.begin(), marks.end());
    DrawEventMarks();
}

void CMapPresenter::MarkPlayingFile(int file)
{
    m_playingFile = file;
    DrawPlayingFile();
}

void CMapPresenter::CloseNearby() { m_run("nearby_close()"); }

void CMapPresenter::ShowTexts(const DrivePageTexts& texts)
{
    // Kept as the finished call so DrawAll can send it again unchanged.
    m_texts = DriveTextsScript(texts).toStdString();
    m_run(m_texts);
}

void CMapPresenter::ShowNearby(double latitude, double longitude, double radiusM, int card,
                               const std::vector<PlaceHit>& hits, const std::vector<RecordingFile>& files)
{
    // Sent once and not kept: the popup belongs to the page shown now.
    m_run(NearbyScript(latitude, longitude, radiusM, card, hits, files).toStdString());
}

void CMapPresenter::DrawDrive()
{
    // Card 3 gives "drive_clear(3)", which the page receives before that card's routes.
    m_run("drive_clear(" + std::to_string(*m_card) + ")");
    for (const FileRoute& route : m_drive) {
        // File 2 with two fixes gives
        // "drive_route(2,[31.230000,121.470000,31.240000,121.480000])".
        m_call = "drive_route(" + std::to_string(route.file) + ",[";
        for (std::size_t i = 0; i < route.points.size(); ++i) {
            if (i > 0)
                m_call += ',';
            AppendPoint(m_call, route.points[i]);
        }
        m_call += "])";
        m_run(m_call);
    }
}

void CMapPresenter::DrawEventMarks()
{
    m_call = "event_marks([";
    for (std::size_t i = 0; i < m_eventMarks.size(); ++i) {
        // Two marks give "event_marks([[31.230000,121.470000,1],[31.240000,121.480000,0]])"; with
        // none, "event_marks([])" still goes out and empties the page's marks.
        m_call += i > 0 ? ",[" : "[";
        AppendPoint(m_call, m_eventMarks[i].position);
        m_call += ',' + std::to_string(static_cast<int>(m_eventMarks[i].kind)) + ']';
    }
    m_call += "])";
    m_run(m_call);
}

void CMapPresenter::DrawPlayingFile()
{
    // -1 means no file plays, set by ShowDrive, so nothing is sent.
    if (m_playingFile >= 0)
        m_run("drive_current(" + std::to_string(m_playingFile) + ")");
}

void CMapPresenter::DrawRoute(const char* plotCall, const std::vector<GeoPoint>& points)
{
    for (const GeoPoint& p : points) {
        // One call per point, e.g. "path_plot(31.230000,121.470000)".
        m_call = plotCall;
        AppendPoint(m_call, p);
        m_call += ')';
        m_run(m_call);
    }
}
