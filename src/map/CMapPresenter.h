#pragma once

#include "library/IMapView.h"
#include "library/CPlaceIndex.h"
#include "map/DriveScripts.h"
#include "media/RecordingFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one owner of what the map shows: the page's texts, the drive around
// the playing recording (its group's routes, event marks and playing file),
// the playing recording's planned and driven routes and the vehicle. It keeps
// all of it and turns each change into the page's calls (decimal degrees, six
// decimals); a page that has just loaded starts empty, so DrawAll draws
// everything on it again.
//
// A popup listing the recordings near a place belongs to the page it was
// made on and is not kept.
class CMapPresenter : public IMapView {
public:
    // `run` takes one page call at a time, in order, for the page shown now.
    explicit CMapPresenter(std::function<void(std::string_view)> run);

    // Draws everything kept on a page that has just loaded.
    void DrawAll();

    void ShowPlannedRoute(std::span<const RoutePoint> route) override;
    void ShowDrivenRoute(std::span<const RoutePoint> route) override;
    void ClearRoutes() override;
    void MoveVehicle(GeoPoint position) override;
    void ShowDrive(int card, std::span<const FileRoute> routes) override;
    void ShowEventMarks(std::span<const EventMark> marks) override;
    void MarkPlayingFile(int file) override;
    void CloseNearby() override;

    void ShowTexts(const DrivePageTexts& texts);
    // The recordings of card `card` (`files`) that passed within radiusM of a place.
    void ShowNearby(double latitude, double longitude, double radiusM, int card, const std::vector<PlaceHit>& hits,
                    const std::vector<RecordingFile>& files);

private:
    void DrawDrive();
    void DrawEventMarks();
    void DrawPlayingFile();
    // Forgets the route kept in `kept`, removing it from the page when there
    // was one, and draws `route` in its place.
    void ReplaceRoute(std::vector<GeoPoint>& kept, std::span<const RoutePoint> route, const char* deleteCall,
                      const char* plotCall);
    void DrawRoute(const char* plotCall, const std::vector<GeoPoint>& points);

    std::function<void(std::string_view)> m_run;
    std::string m_texts;  // the page call; empty until the texts are given
    std::optional<int> m_card;  // none until a drive is shown
    std::vector<FileRoute> m_drive;
    std::vector<EventMark> m_eventMarks;
    int m_playingFile = -1;
    std::vector<GeoPoint> m_planned;
    // Every point the page's driven route holds, the vehicle's steps included.
    std::vector<GeoPoint> m_driven;
    std::optional<GeoPoint> m_vehicle;
    // Reused for every call so that a route does not allocate per point.
    std::string m_call;
};
