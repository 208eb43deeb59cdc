#pragma once

// Receivers write a position as degrees and minutes run together, ddmm.mmmm
// (degrees x 100 plus minutes): 4807.038 is 48 degrees 7.038'. Every reader
// and writer of that form goes through these two, so no ddmm.mmmm value is
// decoded two ways.

// ddmm.mmmm to decimal degrees; the sign is kept.
double NmeaToDegrees(double stored);

// Decimal degrees to ddmm.mmmm; the sign is kept.
double DegreesToNmea(double degrees);
