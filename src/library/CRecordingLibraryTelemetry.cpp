#include "library/CRecordingLibrary.h"

#include "library/ICurveView.h"
#include "library/IInstrumentPanel.h"
#include "library/IMapView.h"
#include "library/MapRoute.h"
#include "media/FixAtTime.h"
#include "media/ReadTelemetry.h"
#include "media/RecordingReader.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The curve control's fixed look: 0.01 pixels per millisecond, window mode 2.
constexpr double kCurveTimeScale = 0.01;
constexpr int kCurveWindowMode = 2;

// Whole units for the read-outs; a value a damaged record made meaningless shows as 0.
long WholeValue(double value, double low, double high)
{
    return std::isfinite(value) ? std::lround(std::clamp(value, low, high)) : 0;
}

bool CanOpen(const std::string& path)
{
    RecordingReader file;
    return file.Open(path);
}

} // namespace

int CRecordingLibrary::OpenTelemetry(int index)
{
    if (!IsFileIndex(index))
        return 0;
    CloseTelemetry();
    currentFile = index;
    const std::string path = CurrentFilePath();
    if (files[static_cast<std::size_t>(index)].damaged || !CanOpen(path))
        return 0;
    if (views.curve)
        views.curve->ClearSamples();

    // A track that could not be read at all fails the recording, as a read
    // error in its boxes does; a damaged one shows what was read before the
    // damage.
    telemetry = ReadTelemetry(path, files[static_cast<std::size_t>(index)].info);
    if (telemetry.problem == TelemetryProblem::Damaged && telemetry.fixes.empty() &&
        telemetry.accelerations.empty()) {
        telemetry = {};
        return 0;
    }
    ShowGSensorSamples();
    if (views.map)
        route = MapRoute(telemetry.fixes);
    gpsRatePerSecond = FixesPerSecond(telemetry);
    DrawPlannedRoute();
    return 1;
}

// Forgets the current recording's track and takes its route off the map.
void CRecordingLibrary::CloseTelemetry()
{
    if (views.map)
        views.map->ClearRoutes();
    telemetry = {};
    route.clear();
    // Fix numbers of the previous recording mean nothing in the next one.
    shown = ShownRecord{};
}

void CRecordingLibrary::ShowGSensorSamples()
{
    if (!views.curve)
        return;
    ICurveView& curve = *views.curve;
    if (telemetry.accelerations.empty()) {
        curve.ShowNoSensorData();
        return;
    }
    curve.ClearSamples();
    curve.AppendSamples(telemetry.accelerations);
    curve.RecalcWindow();
    curve.SetSampleRate(telemetry.accelerationsPerSecond / 1000);
    curve.RecalcWindow();
    curve.SetTimeScale(kCurveTimeScale);
    curve.RecalcWindow();
    curve.SetWindowMode(kCurveWindowMode);
}

void CRecordingLibrary::DrawPlannedRoute()
{
    if (views.map)
        views.map->ShowPlannedRoute(route);
}

int CRecordingLibrary::DrawDrivenRoute(std::int64_t ms)
{
    if (!views.map)
        return 1;
    const auto last = static_cast<std::size_t>(std::max<std::int64_t>(GpsRecordAt(ms), 0));
    const auto driven = std::find_if(route.begin(), route.end(), [last](const RoutePoint& p) { return p.fix >= last; });
    views.map->ShowDrivenRoute(std::span(route.begin(), driven));
    return 1;
}

int CRecordingLibrary::UpdateTelemetry(std::int64_t ms, bool curveShown, bool mapShown)
{
    if (curveShown && views.curve && !telemetry.accelerations.empty()) {
        views.curve->SetStopped(false);
        views.curve->Invalidate();
        views.curve->SetPosition(static_cast<int>(std::clamp<std::int64_t>(ms, INT_MIN, INT_MAX)));
    }
    if (telemetry.fixes.empty()) {
        ShowNoGpsFix();
        return 0;
    }
    const std::int64_t index = GpsRecordAt(ms);
    // Fix 0 is always shown again: after a stop the window resets the
    // instruments and playing resumes at time 0.
    if (index != 0 && index == shown.index && mapShown == shown.mapShown)
        return shown.result;
    shown = {index, mapShown, ShowGpsRecord(index, mapShown)};
    return shown.result;
}

std::int64_t CRecordingLibrary::GpsRecordAt(std::int64_t ms) const
{
    if (const std::optional<std::size_t> index = FixAtTime(telemetry, ms))
        return static_cast<std::int64_t>(*index);
    const bool before = telemetry.fixes.empty() || ms < telemetry.fixes.front().timeMs;
    return before ? -1 : static_cast<std::int64_t>(telemetry.fixes.size());
}

int CRecordingLibrary::ShowGpsRecord(std::int64_t index, bool mapShown)
{
    if (index < 0 || static_cast<std::uint64_t>(index) >= telemetry.fixes.size()) {
        ShowNoGpsFix();
        return 0;
    }
    const GpsFix& f = telemetry.fixes[static_cast<std::size_t>(index)];
    if (!f.fix) {
        ShowNoGpsFix();
        return 0;
    }
    // Speed and heading of a fix are shown even when its position is not on
    // the route; the marker goes only where the route does.
    if (views.instruments) {
        views.instruments->SetHeading(static_cast<int>(WholeValue(f.headingDegrees, -3600, 3600)));
        views.instruments->SetSpeed(true, static_cast<unsigned>(WholeValue(f.speedKmh, 0, 65535)));
    }
    if (!f.onRoute)
        return 0;
    if (mapShown && views.map)
        views.map->MoveVehicle({f.latitude, f.longitude});
    return 1;
}

void CRecordingLibrary::ShowNoGpsFix()
{
    if (views.instruments) {
        views.instruments->SetImageIndex(0);
        views.instruments->SetSpeed(false, 0);
    }
}

int CRecordingLibrary::CurrentPictureSize(int* width, int* height)
{
    if (files.empty())
        return 0;
    currentFile = std::min(currentFile, static_cast<int>(files.size()) - 1);
    if (currentFile < 0)
        return 0;
    const VideoFileInfo& info = files[static_cast<std::size_t>(currentFile)].info;
    if (width)
        *width = info.width;
    if (height)
        *height = info.height;
    return 1;
}
