/*
 * Wires the main window's children to its commands: button clicks, the two lists' play requests,
 * slider moves and the video panels' full-screen requests each reach either a CMainWindow method
 * or the playback object in m_playback. ConnectControls needs the buttons, lists, sliders and
 * panels already created, since it connects to their pointers. OnLanguageChanged and
 * OnMapTypeChanged are the two callbacks that OnConfiguration hands to the configuration dialog.
 */
#include "app/CMainWindow.h"

#include "app/WindowSizes.h"
#include "browser/CFileListWidget.h"
#include "browser/CGroupListWidget.h"
#include "controls/CSkinButton.h"
#include "controls/CSkinSlider.h"
#include "controls/CVideoBackground.h"
#include "controls/CVideoSurface.h"
#include "map/CMapWebView.h"
#include "settings/CIniSettings.h"

#include <initializer_list>

// What the controls ask of the main window.

void CMainWindow::ConnectControls()
{
    ConnectButtons();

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

    // Surfaces and backgrounds both convert to CVideoPanel, so a request from a surface or from
    // the panel around it reaches the same slot.
    for (CVideoPanel* panel : std::initializer_list<CVideoPanel*>{m_videoPanel1, m_videoPanel2, m_video1, m_video2})
        connect(panel, &CVideoPanel::FullScreenToggleRequested, this, &CMainWindow::OnToggleFullScreen);
}

// Each part is rebuilt from the localized strings: list column titles, tool tips, and the texts
// sent to the map page.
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

void CMainWindow::ConnectButtons()
{
    // Generic lambda, so each command can be any callable; the window is the connection's context,
    // so the connection ends with the window.
    const auto onClick = [this](CSkinButton* button, auto command) {
        connect(button, &QAbstractButton::clicked, this, command);
    };
    onClick(m_buttons.open, [this] { OnOpen(); });
    onClick(m_buttons.save, [this] { m_fileCommands->OnSaveAs(); });
    onClick(m_buttons.snap, [this] { OnSnapshot(); });
    onClick(m_buttons.del, [this] { OnDelete(); });
    onClick(m_buttons.conf, [this] { OnConfiguration(); });
    onClick(m_buttons.play, [this] { m_playback->OnPlay(); });
    onClick(m_buttons.stop, [this] { m_playback->OnStop(); });
    onClick(m_buttons.fast, [this] { m_playback->OnFast(); });
    onClick(m_buttons.slow, [this] { m_playback->OnSlow(); });
    onClick(m_buttons.loop, [this] { m_playback->OnLoop(); });
    onClick(m_buttons.kml, [this] { m_fileCommands->OnKml(); });
    onClick(m_buttons.map, [this] { OnMapSwitch(); });
    onClick(m_buttons.gsr, [this] { OnGSensorSwitch(); });
    onClick(m_buttons.lock, [this] { OnUnlock(); });
    onClick(m_buttons.minimise, [this] { OnMinimise(); });
    onClick(m_buttons.maximise, [this] { OnToggleMaximise(); });
    onClick(m_buttons.close, [this] { close(); });
    onClick(m_buttons.about, [this] { m_dialogs->ShowAbout(); });
    onClick(m_buttons.mute, [this] { OnMute(); });
    // Each size button passes a function that turns the monitor rectangle into a window rectangle.
    onClick(m_buttons.sizeS, [this] { SetSizeFromMonitor(SmallWindowRect); });
    onClick(m_buttons.sizeM, [this] { SetSizeFromMonitor(MediumWindowRect); });
    onClick(m_buttons.sizeL, [this] { SetSizeFromMonitor(LargeWindowRect); });
}
