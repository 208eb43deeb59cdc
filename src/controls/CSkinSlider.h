#pragma once

#include "controls/SliderTrack.h"

#include <QColor>
#include <QSlider>

// How the user moved a slider's thumb: with the mouse, at each move of a
// drag and at the release, or by a step of a key or the wheel.
enum class ThumbMove { Dragged, Stepped };

// A horizontal slider of the skin with a round thumb. A click puts the thumb
// under the mouse at once (no page steps), dragging follows the mouse even
// outside the slider, and keys and the wheel move it as usual. Every move
// the user makes is announced by Moved(), after the new position is set.
class CSkinSlider : public QSlider {
    Q_OBJECT

public:
    int Position() const { return value(); }
    // Ignored while the user drags the thumb: the playing time must not pull
    // it away from under the mouse.
    void SetPosition(int position);

    // The travel of the thumb centre for the current size.
    SliderTrack Track() const;
    QRect ThumbRect() const;

signals:
    void Moved(ThumbMove move);

protected:
    CSkinSlider(QColor thumbColour, QColor pressedThumbColour, QWidget* parent);

    // Everything under the thumb.
    virtual void PaintChannel(QPainter& painter) = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int ThumbDiameter() const;
    void SetPositionUnderMouse(const QMouseEvent& event);

    QColor m_thumbColour;
    QColor m_pressedThumbColour;
    bool m_dragging = false;
};
