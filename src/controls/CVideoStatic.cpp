/*
 * Paints a near-black panel and, while the counter is shown, the count in large glowing digits
 * with an optional hint line beneath it. ShowCounter and SetCounter repaint at once, while
 * SetCounterHint only schedules an update. paintEvent reads all three fields afresh each time.
 */
#include "controls/CVideoStatic.h"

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

CVideoStatic::CVideoStatic(QWidget* parent) : CVideoPanel(parent)
{
    // The widget gets a native window only where the video library draws into X11 windows;
    // elsewhere it stays a plain widget.
    if (VideoDrawsIntoNativeWindows())
        setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CVideoStatic::ShowCounter(bool show)
{
    m_showCounter = show;
    repaint();
}

void CVideoStatic::SetCounter(int counter)
{
    // A scan on another thread is polled for its count whether it moved or not.
    if (counter == m_counter)
        return;
    m_counter = counter;
    repaint();
}

void CVideoStatic::SetCounterHint(const QString& hint)
{
    m_counterHint = hint;
    update();
}

void CVideoStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (!m_showCounter)
        return;
    DrawGlowText(painter, QString::number(m_counter), GlowStyle::Video, QPoint(0, kCounterTop), kCounterEmSize);
    if (!m_counterHint.isEmpty())
        DrawGlowText(painter, m_counterHint, GlowStyle::Video, QPoint(0, kHintTop), kHintEmSize);
}
