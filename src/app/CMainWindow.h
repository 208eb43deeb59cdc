#pragma once

#include "app/CFolderScan.h"
#include "app/ChildLayout.h"
#include "app/IPlayerPair.h"
#include "app/IWindowDialogs.h"
#include "app/WindowButtons.h"
#include "app/WindowViews.h"
#include "library/CDriveExplorer.h"
#include "library/CFileCommands.h"
#include "library/CRecordingLibrary.h"
#include "map/CMapWebView.h"
#include "playback/CPlaybackController.h"
#include "playback/PlaybackViews.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class CIniSettings;
class CGSensorChart;
class CCompassDial;
class CImageLabel;
class CSpeedLabel;
class CCopyProgressBoard;
class CVideoSurface;
class CVideoBackground;
class CGroupListWidget;
class CFileListWidget;
class CSkinButton;
class CWindowToolTip;
class CSkinSlider;
class QMenu;

// The player's main window: a borderless skinned window with the two
// videos, the instruments, the map and the recording lists. It owns every
// part of the player for its whole life and dispatches the buttons'
// commands and what the controls and dialogs ask for.
class CMainWindow : public QDialog, public IPlaybackWindow {
    Q_OBJECT

public:
    using DialogFactory = std::function<std::unique_ptr<IWindowDialogs>(QWidget& owner)>;

    // Sets the whole window up: settings, players bound, map, skin, saved
    // place, lists, library, playback timers.
    CMainWindow(std::unique_ptr<IPlayerPair> players, const DialogFactory& makeDialogs, CIniSettings& settings);
    ~CMainWindow() override;

    // Opens a source as OPEN does after the media source dialog: a folder
    // starts its first recording half a second after the scan, a disk or a
    // file at once. A folder or disk is scanned on a thread of its own while
    // the window keeps answering; Escape cancels the scan and keeps the
    // recordings listed before.
    void OpenSource(const MediaSource& source);
    bool IsScanning() const { return m_scan.IsRunning(); }

    // Cancelling stops and remembers the place, but only closing ends the window.
    void reject() override;

    // Places every child for a client size.
    void LayoutChildren(int width, int height);
    // Places the video surfaces in their panels by the current picture's aspect.
    void FitVideos();
    // Hides or shows everything but the full-screen video.
    void ShowControlSet(bool show);

    bool GSensorPanelOn() const override { return m_layout.gsensorPanelOn; }
    bool MapPanelOn() const override { return m_layout.mapPanelOn; }
    bool IsMaximised() const { return m_maximised; }
    bool IsFullScreen() const { return m_fullScreen; }
    // 1 for the first video, 2 for the second, 0 before any full screen.
    int FullScreenView() const { return m_fullScreenView; }
    int MapChoice() const { return m_mapChoice; }
    CMapWebView* MapView() const { return m_map; }
    CRecordingLibrary& Library() { return m_library; }
    CPlaybackController& Playback() { return *m_playback; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Drag { None, Caption, Grip, MapSplitter, GroupSplitter, PanelSplitter };

    // Start-up and shutdown (CMainWindow.cpp)
    void InitDialog();
    void ReadPanelSettings();
    void CreateMap();
    void PlaceFromSettings();
    void SetUpLists();
    void AttachLibrary();
    void StopAndSavePlace();
    void FitVideoSurfaces() override { FitVideos(); }
    void ShowPlayerError() override;
    void WarnPlayerUnusable() override;
    void WarnSettingsNotSaved();
    void ShowReadError(const std::string& path) override;

    // Children and skin (CMainWindowControls.cpp)
    void CreateControls();
    void LoadSkin();
    void BuildToolTips();

    // Drive explorer: the group's routes and events on the map and curves,
    // clicks on the map, event steps, trip figures in the group tooltips.
    void AttachDriveExplorer();
    void LoadMapPage();
    void SendDriveTexts();
    void OnRouteClicked(int card, int file, int point, double fraction);
    void OnPlaceClicked(double latitude, double longitude, double radiusM);
    void StepEvent(bool forward);
    void AddEventStepActions(QMenu& menu);
    void AttachClipExport();
    void AddClipExportAction(QMenu& menu);
    void ExportClip();
    QString GroupToolTip(int group);
    void ApplyLayout(const ChildLayout& layout);

    // Commands and what the controls ask (CMainWindowCommands.cpp, CMainWindowConnections.cpp)
    void OnOpen();
    void OnDelete();
    void OnUnlock();
    void FinishScan(MediaSource::Kind kind, ScanResult scan);
    void CancelScan();
    void HideScanCounter();
    void OnConfiguration();
    void OnMute();
    void OnMapSwitch();
    void OnGSensorSwitch();
    void OnSnapshot();
    // What the buttons, sliders, lists and video panels ask of the window.
    void ConnectControls();
    void ConnectButtons();
    void OnMapTypeChanged();
    void OnLanguageChanged();
    void ShowNoFiles();

    // Window states (CMainWindowStates.cpp)
    void SetWindowRect(QRect rect);
    QRect MonitorRect() const;
    void SetSizeFromMonitor(QRect (*sizeFor)(QRect monitor));
    void OnToggleMaximise();
    void OnMinimise();
    void OnToggleFullScreen();
    void EnterFullScreen();
    void LeaveFullScreen();
    void SetUpFullScreenSettle();

    // Mouse (CMainWindowMouse.cpp)
    Drag DragAt(QPoint point) const;
    void UpdateCursor(QPoint point);
    void EndDrag(QPoint point);
    void FollowPointer(QPoint global);

    std::unique_ptr<IPlayerPair> m_players;
    std::unique_ptr<IWindowDialogs> m_dialogs;
    CIniSettings& m_settings;

    // The children, created bottom to top; each carries its control ID as
    // its object name.
    CVideoBackground* m_videoPanel1 = nullptr;
    CVideoBackground* m_videoPanel2 = nullptr;
    CVideoSurface* m_video1 = nullptr;
    CVideoSurface* m_video2 = nullptr;
    CCopyProgressBoard* m_progress = nullptr;
    CGSensorChart* m_gsensor = nullptr;
    CGroupListWidget* m_groupList = nullptr;
    CFileListWidget* m_fileList = nullptr;
    CSkinSlider* m_positionSlider = nullptr;
    CSkinSlider* m_volumeSlider = nullptr;
    CImageLabel* m_gps = nullptr;
    CCompassDial* m_compass = nullptr;
    CSpeedLabel* m_speed = nullptr;
    WindowButtons<CSkinButton*> m_buttons;
    CWindowToolTip* m_toolTips = nullptr;
    QPointer<CMapWebView> m_map;

    std::unique_ptr<CWindowViews> m_views;
    CRecordingLibrary m_library;
    CDriveExplorer m_drive{m_library};
    std::unique_ptr<IPlaybackLibrary> m_libraryPlayback;
    std::unique_ptr<CPlaybackController> m_playback;
    std::unique_ptr<CFileCommands> m_fileCommands;
    // The scan of the source being opened, and the timer that shows its count.
    CFolderScan m_scan;
    QTimer m_scanCounterTimer;

    int m_mapChoice = 0;
    LayoutParameters m_layout;
    ChildLayout m_lastLayout;
    QSize m_lastLayoutSize;
    QRect m_mapSplitter;

    Drag m_drag = Drag::None;
    QPoint m_dragOffset;
    bool m_maximised = false;
    bool m_fullScreen = false;
    int m_fullScreenView = 0;
    QRect m_savedRect;
    bool m_restoreShowsVideo = false;
    QTimer m_fullScreenSettleTimer;
    bool m_settingsWarned = false;
};
