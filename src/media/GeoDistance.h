#pragma once

// Mean radius of the earth in metres, the one the great-circle figures use.
inline constexpr double kEarthRadiusM = 6371008.8;

// Great-circle distance in metres between two points in decimal degrees.
// The haversine form stays exact for the short distances a search radius
// covers, and a longitude difference across the antimeridian (179.9 to
// -179.9) is the short way round.
double HaversineMeters(double latitude1, double longitude1, double latitude2, double longitude2);

// Metres per degree of latitude: the bound a search can test before it pays
// for the full formula.
inline constexpr double kMetersPerDegreeLatitude = kEarthRadiusM * 3.14159265358979323846 / 180;
