#pragma once

#include "media/Telemetry.h"

#include <vector>

// Great-circle distance in metres between two positions in degrees.
double DistanceMetres(double latitude1, double longitude1, double latitude2, double longitude2);

// Initial bearing from the first position to the second, degrees clockwise
// from north in [0, 360).
double BearingDegrees(double latitude1, double longitude1, double latitude2, double longitude2);

// For receivers that store no course: each fix's heading becomes the
// direction it was reached from. While the car stands, positions wander by
// a few metres in all directions, so the direction is measured from the last
// fix at least that far away; fixes before the first move take its heading.
void HeadingsFromTrack(std::vector<GpsFix>& fixes);
