/*
 * Places the children for the current client size, fits the two video pictures inside their
 * panels, outlines and paints the frameless window, and flips the map and G-sensor panels.
 * resizeEvent sets the mask and lays out again only when the size has changed. LayoutChildren asks
 * LayoutForClientSize for rectangles built from m_layout and keeps them in m_lastLayout, where the
 * splitter hit tests find them. It then applies them and calls FitVideos. Both switches write
 * their new state to the settings file.
 */
#include "app/CMainWindow.h"

#include "app/FitVideoRects.h"
#include "app/WindowSizes.h"
#include "controls/CVideoSurface.h"
#include "controls/CVideoBackground.h"
#include "controls/DrawGlowText.h"
#include "instruments/CGSensorChart.h"
#include "map/CMapWebView.h"
#include "settings/CIniSettings.h"

#include <QPainter>
#include <QResizeEvent>

// Where the children go, how the window is outlined and painted, and the
// two panel switches.

namespace {

// The pictures stay inside the panels' sunken border.
constexpr int kPanelEdge = 2;
constexpr int kTitleEmSize = 24;
const QColor kGripColour(150, 150, 150);

} // namespace

void CMainWindow::LayoutChildren(int width, int height)
{
    if (m_fullScreen) {
        // Both panels cover the monitor; only the chosen video is shown.
        const QRect monitor(mapFromGlobal(MonitorRect().topLeft()), MonitorRect().size());
        m_videoPanel1->setGeometry(monitor);
        m_videoPanel2->setGeometry(monitor);
        FitVideos();
        return;
    }
    // The layout takes the chart's own height, which is fixed when the chart is created.
    m_layout.gsensorHeight = m_gsensor->height();
    m_lastLayout = LayoutForClientSize(width, height, m_layout);
    // When the layout gives no map splitter, the previous rectangle is kept.
    if (m_lastLayout.mapSplitter)
        m_mapSplitter = *m_lastLayout.mapSplitter;
    ApplyLayout(m_lastLayout);
    FitVideos();
}

void CMainWindow::FitVideos()
{
    QRect primary = m_videoPanel1->geometry();
    QRect partner = m_videoPanel2->geometry();
    if (!m_fullScreen) {
        primary.adjust(kPanelEdge, kPanelEdge, -kPanelEdge, -kPanelEdge);
        partner.adjust(kPanelEdge, kPanelEdge, -kPanelEdge, -kPanelEdge);
    }
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::optional<QSize> picture;
    // With no known picture size the fit gets an empty optional.
    if (m_library.CurrentPictureSize(&pictureWidth, &pictureHeight))
        picture = QSize(pictureWidth, pictureHeight);
    const VideoRects fitted = FitVideoRects(primary, partner, picture);

    // In full screen only the chosen surface, 1 or 2, is moved; the other keeps its old geometry.
    if (!m_fullScreen || m_fullScreenView == 1)
        m_video1->setGeometry(fitted.primary);
    if (!m_fullScreen || m_fullScreenView == 2)
        m_video2->setGeometry(fitted.partner);
}

void CMainWindow::resizeEvent(QResizeEvent* event)
{
    const QSize client = event->size();
    // A zero-size client, such as when the window is minimised, neither masks nor lays out.
    if (client.isEmpty())
        return;
    setMask(WindowRegion(client, m_fullScreen));
    if (client != m_lastLayoutSize) {
        LayoutChildren(client.width(), client.height());
        m_lastLayoutSize = client;
    }
    update();
}

void CMainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));

    // The size grip: four diagonal strokes in the bottom right corner.
    painter.setPen(QPen(kGripColour, 1));
    const int w = width();
    const int h = height();
    // Four parallel strokes, 5 pixels apart, the longest 25 pixels from the corner.
    for (const int d : {25, 20, 15, 10})
        painter.drawLine(w - d, h, w, h - d);

    if (!m_fullScreen)
        DrawGlowText(painter, windowTitle(), GlowStyle::Title, QPoint(), kTitleEmSize);
}

// --- Panel switches ---------------------------------------------------------

void CMainWindow::OnMapSwitch()
{
    if (m_fullScreen)
        return;
    m_layout.mapPanelOn = !m_layout.mapPanelOn;
    LayoutChildren(width(), height());
    // Hidden and disabled together, after the layout has taken the new state.
    if (m_map) {
        m_map->setVisible(m_layout.mapPanelOn);
        m_map->setEnabled(m_layout.mapPanelOn);
    }
    m_settings.WriteInt(CIniSettings::kSectionUi, CIniSettings::kKeyMapEnable, m_layout.mapPanelOn ? 1 : 0);
}

// Not blocked in full screen: the curves then show or hide on their own.
void CMainWindow::OnGSensorSwitch()
{
    m_layout.gsensorPanelOn = !m_layout.gsensorPanelOn;
    // Shown or hidden before the layout, which then reads the new switch state.
    m_gsensor->setVisible(m_layout.gsensorPanelOn);
    LayoutChildren(width(), height());
    m_settings.WriteInt(CIniSettings::kSectionUi, CIniSettings::kKeyGSensorEnable, m_layout.gsensorPanelOn ? 1 : 0);
}
