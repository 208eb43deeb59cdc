#pragma once

#include "media/Telemetry.h"

#include <cstdint>
#include <span>
#include <vector>

// The G-sensor curves of the current recording with a cursor at the playing time.
class ICurveView {
public:
    virtual ~ICurveView() = default;

    // Takes the readings, the event marks and the note away.
    virtual void ClearSamples() = 0;
    // Says in the curve area that the playing recording has no G-sensor data.
    virtual void ShowNoSensorData() = 0;
    // Readings in g in time order, evenly spaced at the rate SetSampleRate gives.
    virtual void AppendSamples(std::span<const Acceleration> samples) = 0;
    // Recomputes the recording and window lengths after a change of rate, scale or samples.
    virtual void RecalcWindow() = 0;
    virtual void SetSampleRate(double samplesPerMs) = 0;
    virtual void SetTimeScale(double pixelsPerMs) = 0;
    virtual void SetWindowMode(int mode) = 0;
    virtual void SetStopped(bool stopped) = 0;
    // Moves the cursor to the playing time.
    virtual void SetPosition(int ms) = 0;
    // Schedules a repaint of the whole control.
    virtual void Invalidate() = 0;
    // Playing times of the recording's G-force events, marked on the curves.
    // Views that show no marks ignore them.
    virtual void SetEventMarks(const std::vector<int>& ms) { (void)ms; }
};
