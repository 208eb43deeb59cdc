/*
 * Computes great-circle distance with the haversine formula on the mean earth radius.
 */
#include "media/GeoDistance.h"

#include <algorithm>
#include <cmath>

double HaversineMeters(double latitude1, double longitude1, double latitude2, double longitude2)
{
    constexpr double kRadians = 3.14159265358979323846 / 180;
    const double sinHalfLat = std::sin((latitude2 - latitude1) * kRadians / 2);
    const double sinHalfLon = std::sin((longitude2 - longitude1) * kRadians / 2);
    const double h = sinHalfLat * sinHalfLat +
                     std::cos(latitude1 * kRadians) * std::cos(latitude2 * kRadians) * sinHalfLon * sinHalfLon;
    // Rounding can push h just above 1, where sqrt and asin would give NaN; the clamp prevents
    // that.
    return 2 * kEarthRadiusM * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}
