#pragma once

#include <QObject>

// What the map page reports back: the object the page reaches as "tavrel"
// through the web channel. The page calls the slots; the window listens to
// the signals. Values come from page script, so they are checked before
// they go on.
//
// A recording is named by its file index together with the card it was
// drawn for (the drive explorer's card number), so that a route or a popup
// left from an earlier card never plays a recording of the one loaded now.
class CMapBridge : public QObject {
    Q_OBJECT

public:
    // Anything wider than this is no longer "near here"; a wider radius is
    // searched at this one, which the popup then shows.
    static constexpr double kMaxRadiusM = 100000;

    using QObject::QObject;

public slots:
    // A click on file `file`'s drawn route, `fraction` of the way from fix
    // `point` to the next one.
    void routeClicked(int card, int file, int point, double fraction);
    // A click elsewhere, in WGS-84 decimal degrees, with the search radius in metres.
    void placeClicked(double latitude, double longitude, double radiusM);
    // A double click on a recording listed near a place.
    void playAt(int card, int file, double ms);

signals:
    void RouteClicked(int card, int file, int point, double fraction);
    void PlaceClicked(double latitude, double longitude, double radiusM);
    void PlayRequested(int card, int file, qint64 ms);
};
