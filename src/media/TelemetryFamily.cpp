/*
 * Maps each telemetry family to the lower-case name reported for it.
 */
#include "media/TelemetryFamily.h"

std::string_view FamilyName(TelemetryFamily family)
{
    switch (family) {
    case TelemetryFamily::None: return "none";
    case TelemetryFamily::Zel: return "zel";
    case TelemetryFamily::Novatek: return "novatek";
    case TelemetryFamily::BlackVue: return "blackvue";
    case TelemetryFamily::SeventyMai: return "70mai";
    case TelemetryFamily::GoPro: return "gopro";
    case TelemetryFamily::Nmea: return "nmea";
    case TelemetryFamily::Gpx: return "gpx";
    }
    // Reached only for a value outside the enumerators; it is reported as "none".
    return "none";
}
