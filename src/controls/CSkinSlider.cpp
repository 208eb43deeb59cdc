/*
 * Draws a horizontal slider with a round thumb over a channel that a subclass paints, and turns
 * mouse, key and wheel input into Moved() signals. The geometry all follows from the height.
 * ThumbDiameter sizes the thumb, Track gives the range the thumb centre may travel, and ThumbRect
 * places the thumb by mapping value() onto that track. m_dragging is set by a left press and
 * cleared by the left release. While it is set, SetPosition ignores outside updates and the thumb
 * paints in the pressed colour.
 */
#include "controls/CSkinSlider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Room between the thumb and the control's edge, for the sunken border.
constexpr int kThumbInset = 3;

} // namespace

CSkinSlider::CSkinSlider(QColor thumbColour, QColor pressedThumbColour, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_thumbColour(thumbColour),
      m_pressedThumbColour(pressedThumbColour)
{
}

int CSkinSlider::ThumbDiameter() const
{
    // For example, a height of 20 gives 20 - 6 = 14; max keeps the result at least 1 for very
    // short controls.
    return std::max(1, height() - 2 * kThumbInset);
}

SliderTrack CSkinSlider::Track() const
{
    const int radius = ThumbDiameter() / 2;
    // The centre stays a full radius inside the insets, so the thumb never covers the border: a
    // width of 100 with a diameter of 14 gives a track of 10..90.
    return {kThumbInset + radius, width() - kThumbInset - radius};
}

QRect CSkinSlider::ThumbRect() const
{
    const int diameter = ThumbDiameter();
    const int centre = SliderXFromPosition(value(), Track(), minimum(), maximum());
    return {centre - diameter / 2, kThumbInset, diameter, diameter};
}

void CSkinSlider::SetPosition(int position)
{
    if (!m_dragging)
        setValue(position);
}

void CSkinSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The channel is painted before the thumb, so the thumb lies on top of it.
    PaintChannel(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(m_dragging ? m_pressedThumbColour : m_thumbColour);
    painter.drawEllipse(ThumbRect());
}

void CSkinSlider::SetPositionUnderMouse(const QMouseEvent& event)
{
    setValue(SliderPositionFromX(event.position().toPoint().x(), Track(), minimum(), maximum()));
}

void CSkinSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The press itself only moves the thumb; the window hears of it at the
    // release, so a click is one move. Qt keeps delivering the mouse to
    // this slider until the release, wherever it goes.
    SetPositionUnderMouse(*event);
    m_dragging = true;
    update();
    event->accept();
}

void CSkinSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    SetPositionUnderMouse(*event);
    emit Moved(ThumbMove::Dragged);
    event->accept();
}

void CSkinSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = false;
    SetPositionUnderMouse(*event);
    update();
    emit Moved(ThumbMove::Dragged);
    event->accept();
}

void CSkinSlider::keyPressEvent(QKeyEvent* event)
{
    const int before = value();
    QSlider::keyPressEvent(event);
    // Only a real change is announced, so a key pressed at the end of the range sends nothing.
    if (value() != before)
        emit Moved(ThumbMove::Stepped);
}

void CSkinSlider::wheelEvent(QWheelEvent* event)
{
    const int before = value();
    QSlider::wheelEvent(event);
    if (value() != before)
        emit Moved(ThumbMove::Stepped);
}
