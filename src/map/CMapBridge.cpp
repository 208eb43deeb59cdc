/*
 * Checks each report from the map page script and passes it on as a signal only when its values
 * are in range; a report that fails a check is dropped without a signal.
 */
#include "map/CMapBridge.h"

#include <algorithm>
#include <cmath>

void CMapBridge::routeClicked(int card, int file, int point, double fraction)
{
    if (file >= 0 && point >= 0 && fraction >= 0 && fraction <= 1)
        emit RouteClicked(card, file, point, fraction);
}

void CMapBridge::placeClicked(double latitude, double longitude, double radiusM)
{
    // A NaN latitude or longitude fails its comparison and is dropped; a radius of 250000 goes on
    // as 100000.
    if (std::abs(latitude) <= 90 && std::abs(longitude) <= 180 && radiusM > 0 && !std::isnan(radiusM))
        emit PlaceClicked(latitude, longitude, std::min(radiusM, kMaxRadiusM));
}

void CMapBridge::playAt(int card, int file, double ms)
{
    if (file >= 0 && ms >= 0 && std::isfinite(ms))
        emit PlayRequested(card, file, static_cast<qint64>(ms));
}
