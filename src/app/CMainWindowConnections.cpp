#include "app/CMainWindow.h"

#include "browser/CFileListWidget.h"
#include "browser/CGroupListWidget.h"
#include "controls/CSkinSlider.h"
#include "controls/CVideoSurface.h"
#include "controls/CVideoBackground.h"
#include "map/CMapWebView.h"
#include "settings/CIniSettings.h"

#include <initializer_list>

// What the controls ask of the main window.

void CMainWindow::ConnectControls()
{
    // Queued: playing refills the lists, which must not happen while a list
    // is still inside its own mouse handling.
    connect(m_groupList, &CRecordingListWidget::PlayRequested, this,
            [this](int group) { m_playback->OnPlayGroup(group); }, Qt::QueuedConnection);
    connect(m_fileList, &CRecordingListWidget::PlayRequested, this,
            [this](int index) { m_playback->OnPlayFile(index); }, Qt::QueuedConnection);

    // The slider's mouse moves the instruments and the map at once; a key
    // or the wheel sets only the next jump.
    connect(m_positionSlider, &CSkinSlider::Moved, this, [this](ThumbMove move) {
        if (move == ThumbMove::Dragged)
            m_playback->OnSeekRequest();
        else
            m_playback->OnPositionScroll();
    });
    connect(m_volumeSlider, &CSkinSlider::Moved, this, [this] { m_playback->OnVolumeChanged(); });

    for (CVideoPanel* panel : std::initializer_list<CVideoPanel*>{m_videoPanel1, m_videoPanel2, m_video1, m_video2})
        connect(panel, &CVideoPanel::FullScreenToggleRequested, this, &CMainWindow::OnToggleFullScreen);
}

void CMainWindow::OnLanguageChanged()
{
    m_groupList->RetitleColumns();
    m_fileList->RetitleColumns();
    BuildToolTips();
    SendDriveTexts();
}

// The configuration dialog has written the new choice to the settings file.
void CMainWindow::OnMapTypeChanged()
{
    m_mapChoice = m_settings.ReadMapChoice();
    LoadMapPage();
}
