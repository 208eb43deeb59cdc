#pragma once

#include <QObject>

// What the map page reports back: the object the page reaches as "tavrel"
// through the web channel. The page calls the slots; the window listens to
// the signals. Values come from page script, so they are checked before
// they go on.
class CMapBridge : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    // A click on point `point` of file `file`'s drawn route.
    void routeClicked(int file, int point);
    // A click elsewhere, in WGS-84 decimal degrees, with the search radius in metres.
    void placeClicked(double latitude, double longitude, double radiusM);
    // A double click on a recording listed near a place.
    void playAt(int file, double ms);

signals:
    void RouteClicked(int file, int point);
    void PlaceClicked(double latitude, double longitude, double radiusM);
    void PlayRequested(int file, qint64 ms);
};
