#pragma once

#include "library/IMapView.h"
#include "library/CPlaceIndex.h"
#include "library/GForceEvents.h"
#include "library/RecordingGForceEvents.h"
#include "library/TripFigures.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class ICurveView;
class CRecordingLibrary;

// A recording and a playing time in it.
struct FileMoment {
    int file = 0;
    std::int64_t ms = 0;

    bool operator==(const FileMoment&) const = default;
};

// A G-force event and the recording it happened in.
struct DriveEvent {
    int file = 0;
    PlacedGForceEvent placed;
};

// The whole drive around the playing recording: the routes of every file of
// its group on the map, the places the card passed, the G-force events and
// the trip figures of a group. Everything is read from the recordings the
// first time it is asked for and kept until the card changes.
//
// On the map: the routes of the playing file's group (point i of a file's
// route is fix i of that file in the place index), the group's events where
// they happened, and which file plays.
class CDriveExplorer {
public:
    // Playing from a few seconds before an event shows how it came about.
    static constexpr std::int64_t kEventLeadMs = 3000;

    explicit CDriveExplorer(const CRecordingLibrary& recordings) : library(recordings) {}

    // Either view may be null.
    void Attach(IMapView* mapView, ICurveView* curveView);
    void SetThresholds(const GForceThresholds& t, const GForceAxes& a);
    // Forgets what was read from the card. Done by itself when the library's
    // recordings change (a new load, a deletion, an unlock that renamed).
    void Invalidate();

    // After the library opened the telemetry of its current file: draws its
    // group's routes and events when the group changed, marks the playing
    // file, and gives the curves the file's event times.
    void ShowCurrentFile();

    // A number for the recordings loaded now, which changes with them. The
    // map names a recording by its file index and this number, so that a
    // click on something drawn for an earlier card is refused.
    int Card();

    const CPlaceIndex& Index();
    std::vector<PlaceHit> Near(double latitude, double longitude, double radiusM);
    // When the recording of card `card` passed the place `fraction` of the
    // way from point `point` of its drawn route to the next one (the time
    // in between is taken as even); none for another card or no such point.
    std::optional<FileMoment> RoutePointMoment(int card, int file, int point, double fraction);
    // A moment of a recording of card `card`; none for another card or no such file.
    std::optional<FileMoment> CardMoment(int card, int file, std::int64_t ms);

    const std::vector<DriveEvent>& GroupEvents(int group);
    // Where to play from for the next (or previous) event of the group of
    // `file`, seen from playing time `ms` of that file; none past the ends.
    std::optional<FileMoment> StepEvent(int file, std::int64_t ms, bool forward);
    const TripFigures& GroupFigures(int group);

private:
    void Refresh();
    int GroupOf(int file) const;
    void DrawGroup(int group);
    FileRoute RouteOf(int file);

    const CRecordingLibrary& library;
    IMapView* map = nullptr;
    ICurveView* curve = nullptr;
    GForceThresholds thresholds;
    GForceAxes axes;
    CPlaceIndex index;
    bool indexBuilt = false;
    std::map<int, std::vector<DriveEvent>> events;
    std::map<int, TripFigures> figures;
    int shownGroup = -1;
    std::uint64_t cardSignature = 0;
    int card = 0;
};
