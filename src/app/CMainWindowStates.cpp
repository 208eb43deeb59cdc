#include "app/CMainWindow.h"

#include "app/WindowSizes.h"
#include "map/CMapWebView.h"

#include "browser/CFileListWidget.h"
#include "browser/CGroupListWidget.h"
#include "controls/CSkinButton.h"
#include "controls/CWindowScreen.h"
#include "controls/CImageLabel.h"
#include "controls/CSkinSlider.h"
#include "controls/CVideoSurface.h"
#include "controls/CVideoBackground.h"
#include "instruments/CGSensorChart.h"
#include "instruments/CCompassDial.h"
#include "instruments/CSpeedLabel.h"
#include "instruments/CCopyProgressBoard.h"

#include <QCursor>
#include <QEvent>

// The window has no frame, so it offers its own states: three fixed sizes,
// maximise and restore, minimise, and one video over the whole monitor.

using namespace std::chrono_literals;

namespace {

constexpr auto kFullScreenSettle = 800ms;

} // namespace

void CMainWindow::SetWindowRect(QRect rect)
{
    setGeometry(rect);
    raise();
    show();
}

// The whole monitor that holds the window, not its work area: the window
// covers panels and docks like a full-screen program.
QRect CMainWindow::MonitorRect() const
{
    return CWindowScreen(*this).Rect();
}

void CMainWindow::OnToggleMaximise()
{
    if (m_maximised) {
        SetWindowRect(m_savedRect);
        m_maximised = false;
    } else {
        m_savedRect = QRect(pos(), size());
        SetWindowRect(MonitorRect());
        m_maximised = true;
    }
}

void CMainWindow::OnMinimise()
{
    showMinimized();
    m_restoreShowsVideo = true;
}

void CMainWindow::OnToggleFullScreen()
{
    // Only a playing video is held while the window changes and played on
    // afterwards; a paused one stays paused and a stopped one stopped (its
    // picture is hidden: playing it would only be heard).
    IMediaPlayer& primary = m_players->Primary();
    IMediaPlayer& partner = m_players->Partner();
    const bool primaryPlaying = primary.IsPlaying();
    const bool partnerPlaying = partner.IsPlaying();

    // The video under the pointer is the one that goes full screen; its
    // panel's band beside the picture counts as the video.
    const QPoint pointer = QCursor::pos();
    const auto under = [&](const QWidget* child) {
        return child->isVisible() && child->rect().contains(child->mapFromGlobal(pointer));
    };
    if (under(m_video1) || under(m_videoPanel1))
        m_fullScreenView = 1;
    else if (under(m_video2) || under(m_videoPanel2))
        m_fullScreenView = 2;

    if (m_library.Files().empty())
        return;

    if (primaryPlaying)
        primary.Pause();
    if (partnerPlaying)
        partner.Pause();

    if (m_fullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();

    if (primaryPlaying)
        primary.Play();
    if (partnerPlaying)
        partner.Play();
}

void CMainWindow::EnterFullScreen()
{
    m_savedRect = QRect(pos(), size());
    const QRect monitor = MonitorRect();
    const QSize client = size();
    m_fullScreen = true;
    m_maximised = false;
    ShowControlSet(false);
    setGeometry(FullScreenWindowRect(monitor, client));
    LayoutChildren(width(), height());
    m_buttons.play->setFocus();
    m_fullScreenSettleTimer.start();
    if (m_fullScreenView == 2) {
        m_views->primarySurface.HideWindow();
        m_video2->update();
    } else {
        m_views->partnerSurface.HideWindow();
        m_video1->update();
    }
}

void CMainWindow::LeaveFullScreen()
{
    m_fullScreen = false;
    ShowControlSet(true);
    SetWindowRect(m_savedRect);
    LayoutChildren(width(), height());
    m_views->primarySurface.ApplyHiddenFlag();
    m_views->partnerSurface.ApplyHiddenFlag();
}

// Once the monitor has taken the full-screen size, the window is brought to
// the front so that panels and docks give way to it.
void CMainWindow::SetUpFullScreenSettle()
{
    m_fullScreenSettleTimer.setSingleShot(true);
    m_fullScreenSettleTimer.setInterval(kFullScreenSettle);
    connect(&m_fullScreenSettleTimer, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
}

void CMainWindow::ShowControlSet(bool show)
{
    if (m_layout.gsensorPanelOn)
        m_gsensor->setVisible(show);
    else
        m_gsensor->hide();

    ForEachButton(m_buttons, [show](CSkinButton* button) { button->setVisible(show); });
    for (QWidget* control : std::initializer_list<QWidget*>{m_positionSlider, m_volumeSlider, m_gps, m_compass, m_speed,
                                                            m_groupList, m_fileList})
        control->setVisible(show);
    // The board shows itself only while a copy runs.
    m_progress->hide();

    if (m_map) {
        if (show && m_layout.mapPanelOn)
            m_map->show();
        else
            // Out of the way rather than hidden; the next layout puts it back.
            m_map->setGeometry(0, 0, 1, 1);
    }

    if (m_fullScreenView == 1) {
        m_views->partnerSurface.SetWindowVisible(show);
        m_videoPanel2->setVisible(show);
    } else if (m_fullScreenView == 2) {
        m_views->primarySurface.SetWindowVisible(show);
        m_videoPanel1->setVisible(show);
    }
}

void CMainWindow::changeEvent(QEvent* event)
{
    // Back from the task bar after "-": both surfaces show again, even a
    // stopped one, which then shows the dark background.
    if (event->type() == QEvent::WindowStateChange && m_restoreShowsVideo && !isMinimized()) {
        m_restoreShowsVideo = false;
        m_views->primarySurface.SetWindowVisible(true);
        m_views->partnerSurface.SetWindowVisible(true);
    }
    QDialog::changeEvent(event);
}
