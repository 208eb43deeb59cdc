/*
 * Picks the decoder for the family the parse recorded in the info and lets it fill one Telemetry.
 * Then TrustFixes judges the fixes whatever the family, so every recording goes through the same
 * single entry point.
 */
#include "media/ReadTelemetry.h"

#include "media/BlackVueTelemetry.h"
#include "media/GoProTelemetry.h"
#include "media/NovatekTelemetry.h"
#include "media/SeventyMaiTelemetry.h"
#include "media/SideFileTelemetry.h"
#include "media/TrustFixes.h"
#include "media/ZelTelemetry.h"

Telemetry ReadTelemetry(const std::string& path, const VideoFileInfo& info)
{
    Telemetry out;
    switch (info.family) {
    // No decoder runs, so the fixes stay empty.
    case TelemetryFamily::None: out.problem = TelemetryProblem::NoTelemetry; break;
    case TelemetryFamily::Zel: DecodeZel(path, info, out); break;
    case TelemetryFamily::Novatek: DecodeNovatek(path, info, out); break;
    case TelemetryFamily::BlackVue: DecodeBlackVue(path, info, out); break;
    case TelemetryFamily::SeventyMai: DecodeSeventyMai(path, info, out); break;
    case TelemetryFamily::GoPro: DecodeGoPro(path, info, out); break;
    case TelemetryFamily::Nmea: DecodeNmeaFile(path, info, out); break;
    case TelemetryFamily::Gpx: DecodeGpxFile(path, info, out); break;
    }
    // Runs after every branch, None included, where it sees no fixes.
    TrustFixes(out);
    return out;
}
