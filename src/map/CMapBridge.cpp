#include "map/CMapBridge.h"

#include <cmath>

namespace {

// Anything wider than this is no longer "near here".
constexpr double kMaxRadiusM = 100000;

} // namespace

void CMapBridge::routeClicked(int file, int point)
{
    if (file >= 0 && point >= 0)
        emit RouteClicked(file, point);
}

void CMapBridge::placeClicked(double latitude, double longitude, double radiusM)
{
    if (std::abs(latitude) <= 90 && std::abs(longitude) <= 180 && radiusM > 0 && radiusM <= kMaxRadiusM)
        emit PlaceClicked(latitude, longitude, radiusM);
}

void CMapBridge::playAt(int file, double ms)
{
    if (file >= 0 && ms >= 0 && std::isfinite(ms))
        emit PlayRequested(file, static_cast<qint64>(ms));
}
