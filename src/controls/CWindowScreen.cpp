/*
 * Picks the screen a window belongs to. ChooseMonitor compares the window's global rectangle with
 * each screen's geometry, preferring the largest overlap and falling back to the nearest screen.
 * CWindowScreen builds those rectangles from QGuiApplication::screens() in the same order, so the
 * chosen index maps straight back to a QScreen. It keeps that pointer for Rect and WorkArea, which
 * return an empty QRect when no screen was found.
 */
#include "controls/CWindowScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace {

std::int64_t OverlapArea(const QRect& a, const QRect& b)
{
    const QRect overlap = a.intersected(b);
    // Rectangles that do not meet give an empty intersection and an area of 0; the 64-bit product
    // keeps two large sides from overflowing int.
    return static_cast<std::int64_t>(overlap.width()) * overlap.height();
}

// Squared distance between the nearest points of two rectangles.
std::int64_t DistanceSquared(const QRect& a, const QRect& b)
{
    // The gap is zero on any axis where the rectangles overlap; for example, a spanning x 0..99
    // (left 0, width 100) and b starting at 150 give dx = 150 - 100 = 50.
    const std::int64_t dx = std::max({0, b.left() - (a.left() + a.width()), a.left() - (b.left() + b.width())});
    const std::int64_t dy = std::max({0, b.top() - (a.top() + a.height()), a.top() - (b.top() + b.height())});
    return dx * dx + dy * dy;
}

QRect GlobalRect(const QWidget& window)
{
    if (window.isWindow())
        return window.frameGeometry();
    return {window.mapToGlobal(QPoint(0, 0)), window.size()};
}

} // namespace

int ChooseMonitor(const QRect& window, const QList<QRect>& screens)
{
    int best = -1;
    std::int64_t bestOverlap = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const std::int64_t overlap = OverlapArea(window, screens[i]);
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    if (best >= 0)
        return best;
    std::int64_t bestDistance = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const std::int64_t distance = DistanceSquared(window, screens[i]);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

CWindowScreen::CWindowScreen(const QWidget& window)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> rects;
    for (const QScreen* screen : screens)
        rects.append(screen->geometry());
    if (const int chosen = ChooseMonitor(GlobalRect(window), rects); chosen >= 0)
        m_screen = screens[chosen];
}

QRect CWindowScreen::Rect() const
{
    return m_screen ? m_screen->geometry() : QRect();
}

QRect CWindowScreen::WorkArea() const
{
    return m_screen ? m_screen->availableGeometry() : QRect();
}
