#include "app/CMainWindow.h"

#include "app/WindowSizes.h"
#include "instruments/CGSensorChart.h"
#include "instruments/CSpeedLabel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include <utility>

// The window has no frame: it is moved by its background, sized by the grip
// in its bottom right corner, and its panels are sized by three splitters.

namespace {

constexpr int kGripSize = 20;

} // namespace

CMainWindow::Drag CMainWindow::DragAt(QPoint point) const
{
    const QRect grip(width() - kGripSize, height() - kGripSize, kGripSize, kGripSize);
    if (grip.contains(point))
        return Drag::Grip;
    if (m_mapSplitter.contains(point))
        return Drag::MapSplitter;
    if (m_lastLayout.groupSplitter.contains(point))
        return Drag::GroupSplitter;
    if (m_lastLayout.panelSplitter.contains(point))
        return Drag::PanelSplitter;
    return Drag::None;
}

void CMainWindow::UpdateCursor(QPoint point)
{
    switch (DragAt(point)) {
    case Drag::Grip:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case Drag::MapSplitter:
    case Drag::GroupSplitter:
        setCursor(Qt::SizeVerCursor);
        break;
    case Drag::PanelSplitter:
        setCursor(Qt::SizeHorCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void CMainWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    m_drag = DragAt(point);
    // Only the bare background and the instruments, which pass their presses
    // on, move the window: a press on the grip or a splitter sizes instead,
    // and a maximised or full-screen window stays put.
    if (m_drag != Drag::None || m_maximised || m_fullScreen)
        return;
    // The move starts with the pointer's first motion, not with the press: a
    // tap must not leave a window manager in move mode after the button is up.
    m_drag = Drag::Caption;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void CMainWindow::FollowPointer(QPoint global)
{
    // A Wayland compositor alone places windows: it moves this one from the
    // press on. An X11 window follows the pointer itself, by the drag from
    // where it was; the window manager's own move would start from where
    // the toolkit last saw the pointer over this window rather than over
    // the child that was pressed.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        m_drag = Drag::None;
        if (windowHandle())
            windowHandle()->startSystemMove();
        return;
    }
    move(global - m_dragOffset);
}

void CMainWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    switch (m_drag) {
    case Drag::None:
        UpdateCursor(point);
        break;
    case Drag::Caption:
        if (event->buttons() & Qt::LeftButton)
            FollowPointer(event->globalPosition().toPoint());
        break;
    case Drag::Grip:
        if (!m_maximised && !m_fullScreen) {
            setCursor(Qt::SizeFDiagCursor);
            resize(GripWindowSize(point));
            m_maximised = false;
        }
        break;
    case Drag::MapSplitter:
        setCursor(Qt::SizeVerCursor);
        m_layout.mapHeight = point.y() - 48;
        LayoutChildren(width(), height());
        break;
    case Drag::GroupSplitter:
        setCursor(Qt::SizeVerCursor);
        m_layout.groupListHeight = height() - point.y() - 74;
        LayoutChildren(width(), height());
        m_gsensor->update();
        break;
    case Drag::PanelSplitter:
        setCursor(Qt::SizeHorCursor);
        m_layout.rightPanelWidth = width() - point.x() - 10;
        LayoutChildren(width(), height());
        m_gsensor->update();
        break;
    }
}

void CMainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    EndDrag(event->position().toPoint());
}

void CMainWindow::EndDrag(QPoint point)
{
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag == Drag::Grip && !m_maximised && !m_fullScreen)
        resize(GripWindowSize(point));
    else if (drag != Drag::Caption && drag != Drag::Grip)
        LayoutChildren(width(), height());
    UpdateCursor(point);
}

void CMainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseDoubleClickEvent(event);
        return;
    }
    // The speed read-out lets clicks through; a double click on it switches its unit.
    const QPoint point = event->position().toPoint();
    if (m_speed->isVisible() && m_speed->geometry().contains(point)) {
        QMouseEvent forwarded(QEvent::MouseButtonDblClick, m_speed->mapFrom(this, point), event->globalPosition(),
                              Qt::LeftButton, Qt::LeftButton, event->modifiers());
        QApplication::sendEvent(m_speed, &forwarded);
        return;
    }
    OnToggleMaximise();
}
