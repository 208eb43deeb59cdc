#pragma once

#include "library/IInstrumentPanel.h"
#include "playback/PlaybackViews.h"

class CGSensorChart;
class CSkinButton;
class CCompassDial;
class CImageLabel;
class CSkinSlider;
class CSpeedLabel;
class CCopyProgressBoard;
class CVideoSurface;
class CVideoBackground;

// A video surface with the hidden flag its panel keeps: playback shows and
// hides it through the flag, so that a surface hidden by STOP stays hidden
// when full screen ends.
class CVideoSurfaceView final : public IVideoSurface {
public:
    CVideoSurfaceView(CVideoSurface& surface, CVideoBackground& panel) : m_surface(surface), m_panel(panel) {}

    QWidget* Window() override;
    void Show() override;
    void Hide() override;

    // Shows or hides the window alone, leaving the flag as it is.
    void SetWindowVisible(bool visible);
    void HideWindow() { SetWindowVisible(false); }
    // Shows the window exactly when its flag says it is not hidden.
    void ApplyHiddenFlag();

private:
    CVideoSurface& m_surface;
    CVideoBackground& m_panel;
};

class CAltImageButtonView final : public IAltImageButton {
public:
    explicit CAltImageButtonView(CSkinButton& button) : m_button(button) {}
    void SetAltShown(bool shown) override;

private:
    CSkinButton& m_button;
};

class CSliderView final : public ISlider {
public:
    explicit CSliderView(CSkinSlider& slider) : m_slider(slider) {}
    int Position() const override;
    void SetPosition(int position) override;

private:
    CSkinSlider& m_slider;
};

class CGpsIndicatorView final : public IGpsIndicator {
public:
    explicit CGpsIndicatorView(CImageLabel& indicator) : m_indicator(indicator) {}
    void SetFix(bool fix) override;

private:
    CImageLabel& m_indicator;
};

class CGSensorCursorView final : public IGSensorCursor {
public:
    explicit CGSensorCursorView(CGSensorChart& curves) : m_curves(curves) {}
    void SetPosition(std::int64_t ms) override;
    void SetStopped(bool stopped) override;

private:
    CGSensorChart& m_curves;
};

// The compass, the speed read-out and the progress board as the library drives them.
class CInstrumentPanelView final : public IInstrumentPanel {
public:
    CInstrumentPanelView(CCompassDial& compass, CSpeedLabel& speed, CCopyProgressBoard& progress)
        : m_compass(compass), m_speed(speed), m_progress(progress)
    {
    }
    void SetHeading(int degrees) override;
    void SetImageIndex(int index) override;
    void SetSpeed(bool valid, unsigned kmh) override;
    void ShowProgressBoard(bool shown) override;
    void SetProgress(int percent) override;

private:
    CCompassDial& m_compass;
    CSpeedLabel& m_speed;
    CCopyProgressBoard& m_progress;
};

// The main window's parts as playback and the library see them.
struct CWindowViews {
    CVideoSurfaceView primarySurface;
    CVideoSurfaceView partnerSurface;
    CAltImageButtonView playButton;
    CSliderView positionSlider;
    CSliderView volumeSlider;
    CGpsIndicatorView gpsIndicator;
    CGSensorCursorView gsensorCursor;
    CInstrumentPanelView instruments;
};
