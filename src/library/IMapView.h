#pragma once

#include "library/MapRoute.h"
#include "library/RecordingGForceEvents.h"

#include <span>
#include <vector>

// One recording's whole route in the drive around the playing one. Point i
// is fix i of that file in the place index, so a click on the route names a
// moment of the recording.
struct FileRoute {
    int file = 0;
    std::vector<GeoPoint> points;
};

// A G-force event where it happened.
struct EventMark {
    GeoPoint position;
    GForceEventKind kind = GForceEventKind::Bump;
};

// The map: what it shows, in decimal degrees. The map keeps what it was
// given and shows it again on every page it loads, so each call replaces or
// extends what the map shows rather than drawing once.
class IMapView {
public:
    virtual ~IMapView() = default;

    // The playing recording's route, all of it.
    virtual void ShowPlannedRoute(std::span<const RoutePoint> route) = 0;
    // The part of the playing recording's route driven so far.
    virtual void ShowDrivenRoute(std::span<const RoutePoint> route) = 0;
    // Takes the playing recording's planned and driven routes off; the
    // vehicle stays where it was.
    virtual void ClearRoutes() = 0;
    // Moves the vehicle marker; the driven route follows it there.
    virtual void MoveVehicle(GeoPoint position) = 0;

    // The routes of the playing recording's group, instead of the drive
    // shown before with its event marks and playing file. `card` names the
    // loaded recordings, so that a click on a route of an earlier card can
    // be refused.
    virtual void ShowDrive(int card, std::span<const FileRoute> routes) = 0;
    virtual void ShowEventMarks(std::span<const EventMark> marks) = 0;
    // The playing file's route in the drive is drawn by the planned and
    // driven routes instead.
    virtual void MarkPlayingFile(int file) = 0;

    // Closes the list of recordings that passed a clicked place.
    virtual void CloseNearby() = 0;
};
