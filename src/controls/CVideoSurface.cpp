/*
 * Paints the video surface's dark background and, while a scan counter is shown, the file count in
 * large glowing digits, with the hint line under it when one is set. ShowCount from IScanCounter
 * feeds SetCounter, which skips unchanged values and otherwise repaints synchronously.
 */
#include "controls/CVideoSurface.h"

#include "controls/DrawGlowText.h"
#include "controls/NativeVideoWindows.h"

#include <QPainter>

namespace {

const QColor kBackground(5, 5, 5);
constexpr int kCounterTop = 10;
constexpr int kCounterEmSize = 72;
constexpr int kHintTop = 96;
constexpr int kHintEmSize = 18;

} // namespace

CVideoSurface::CVideoSurface(QWidget* parent) : CVideoPanel(parent)
{
    if (VideoDrawsIntoNativeWindows())
        setAttribute(Qt::WA_NativeWindow);
    // paintEvent fills the whole rect before anything else, so Qt can skip erasing the widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CVideoSurface::ShowCounter(bool show)
{
    m_showCounter = show;
    repaint();
}

void CVideoSurface::SetCounter(int counter)
{
    // A scan on another thread is polled for its count whether it moved or not.
    if (counter == m_counter)
        return;
    m_counter = counter;
    repaint();
}

void CVideoSurface::SetCounterHint(const QString& hint)
{
    m_counterHint = hint;
    update();
}

void CVideoSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (!m_showCounter)
        return;
    DrawGlowText(painter, QString::number(m_counter), GlowStyle::Video, QPoint(0, kCounterTop), kCounterEmSize);
    if (!m_counterHint.isEmpty())
        DrawGlowText(painter, m_counterHint, GlowStyle::Video, QPoint(0, kHintTop), kHintEmSize);
}
