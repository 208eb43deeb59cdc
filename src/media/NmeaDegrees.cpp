/*
 * Converts between ddmm.mmmm and decimal degrees; trunc splits off the whole degrees toward zero,
 * so negative values keep their sign.
 */
#include "media/NmeaDegrees.h"

#include <cmath>

double NmeaToDegrees(double stored)
{
    const double d = stored / 100;
    const double whole = std::trunc(d);
    return whole + (d - whole) * 100 / 60;
}

double DegreesToNmea(double degrees)
{
    const double whole = std::trunc(degrees);
    return whole * 100 + (degrees - whole) * 60;
}
