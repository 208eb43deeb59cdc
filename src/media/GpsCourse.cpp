/*
 * Computes great-circle distances and initial bearings on a spherical Earth, and uses both to give
 * fixes a heading: HeadingsFromTrack walks the fixes in order, measures each move from an anchor
 * fix, and back-fills the fixes seen before the first move.
 */
#include "media/GpsCourse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double kEarthRadiusMetres = 6'371'008.8;  // mean radius
constexpr double kStandingWanderMetres = 2.0;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace

double DistanceMetres(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double dLat = Radians(latitude2 - latitude1);
    const double dLon = Radians(longitude2 - longitude1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(Radians(latitude1)) * std::cos(Radians(latitude2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push sqrt(a) slightly above 1 for nearly antipodal points; the clamp keeps asin
    // inside its domain.
    return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(a)));
}

double BearingDegrees(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double phi1 = Radians(latitude1);
    const double phi2 = Radians(latitude2);
    const double dLon = Radians(longitude2 - longitude1);
    const double y = std::sin(dLon) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLon);
    const double degrees = std::atan2(y, x) * 180.0 / std::numbers::pi;
    // atan2 gives (-180, 180]; adding 360 to a negative result maps it into [0, 360), so -90 (due
    // west) becomes 270.
    return degrees < 0 ? degrees + 360.0 : degrees;
}

void HeadingsFromTrack(std::vector<GpsFix>& fixes)
{
    // anchor points into `fixes`, which is never resized here, so the pointer stays valid for the
    // whole walk.
    const GpsFix* anchor = nullptr;
    std::optional<double> heading;
    std::size_t unknownFrom = 0;  // fixes before the first move take its heading
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        GpsFix& fix = fixes[i];
        if (!fix.fix)
            continue;
        if (!anchor) {
            anchor = &fix;
        } else if (DistanceMetres(anchor->latitude, anchor->longitude, fix.latitude, fix.longitude) >= kStandingWanderMetres) {
            heading = BearingDegrees(anchor->latitude, anchor->longitude, fix.latitude, fix.longitude);
            anchor = &fix;
            // This assigns only on the first move, because afterwards each fixed fix has already
            // moved unknownFrom past itself. Fixes without a fix never get a heading.
            for (; unknownFrom < i; ++unknownFrom) {
                if (fixes[unknownFrom].fix)
                    fixes[unknownFrom].headingDegrees = *heading;
            }
        }
        if (heading) {
            fix.headingDegrees = *heading;
            unknownFrom = i + 1;
        }
    }
}
