#include "app/CMainWindow.h"

#include "app/CLibraryPlayback.h"
#include "browser/CFileListWidget.h"
#include "browser/CGroupListWidget.h"
#include "controls/CSkinButton.h"
#include "controls/CSkinSlider.h"
#include "controls/CVideoSurface.h"
#include "instruments/CGSensorChart.h"
#include "instruments/CCopyProgressBoard.h"
#include "library/MessageText.h"
#include "map/CMapWebView.h"
#include "settings/CIniSettings.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/LocalizedText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

const QColor kBackground(5, 5, 5);

// Often enough to see the count run, seldom enough to cost the scan nothing.
constexpr int kScanCounterIntervalMs = 100;

} // namespace

CMainWindow::CMainWindow(std::unique_ptr<IPlayerPair> players, const DialogFactory& makeDialogs, CIniSettings& settings)
    : m_players(std::move(players)), m_dialogs(makeDialogs(*this)), m_settings(settings)
{
    // A window of its own with a task-bar entry, drawn entirely by the skin.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setAutoFillBackground(true);
    // The cursor changes over the grip and the splitters without a button held.
    setMouseTracking(true);
    m_mapChoice = m_settings.ReadMapChoice();
    InitDialog();
    m_scanCounterTimer.setInterval(kScanCounterIntervalMs);
    connect(&m_scanCounterTimer, &QTimer::timeout, this,
            [this] { m_video1->SetCounter(m_scan.Examined()); });
    m_settings.OnWriteFailure([this] { WarnSettingsNotSaved(); });
    SetUpFullScreenSettle();
}

CMainWindow::~CMainWindow()
{
    m_settings.OnWriteFailure({});
    // The players' threads post to the playback controller: they end first.
    m_players->Destroy();
}

void CMainWindow::InitDialog()
{
    CreateControls();
    setWindowIcon(QIcon(QStringLiteral(":/images/%1.png").arg(IDB_ICON)));
    ReadPanelSettings();

    m_libraryPlayback = std::make_unique<CLibraryPlayback>(m_library, &m_drive);
    m_playback = std::make_unique<CPlaybackController>(
        m_players->Primary(), m_players->Partner(), *m_libraryPlayback,
        CPlaybackViews{*this, m_views->playButton, m_views->gpsIndicator, m_views->gsensorCursor, m_views->primarySurface,
                       m_views->partnerSurface, m_views->positionSlider, m_views->volumeSlider});
    // Binds both players and sets their volumes.
    m_playback->InitPlayback();
    ConnectControls();

    CreateMap();
    LoadSkin();
    setWindowTitle(QStringLiteral("Tavrel"));
    PlaceFromSettings();
    LayoutChildren(width(), height());
    m_progress->SetBarBitmap(IDB_PROGRESS_BAR);
    m_progress->repaint();
    BuildToolTips();
    SetUpLists();
    AttachLibrary();
    AttachDriveExplorer();
    AttachClipExport();
    m_views->primarySurface.HideWindow();
    m_views->partnerSurface.HideWindow();
}

void CMainWindow::ReadPanelSettings()
{
    m_layout.mapPanelOn = m_settings.ReadInt(CIniSettings::kSectionUi, CIniSettings::kKeyMapEnable, 1) != 0;
    m_layout.gsensorPanelOn = m_settings.ReadInt(CIniSettings::kSectionUi, CIniSettings::kKeyGSensorEnable, 1) != 0;
    if (!m_layout.gsensorPanelOn)
        m_gsensor->hide();
}

void CMainWindow::CreateMap()
{
    auto* map = new CMapWebView;
    if (!map->PlaceInParent(this)) {
        delete map;
        return;
    }
    m_map = map;
    LoadMapPage();
    // A web view hidden before it was ever drawn stays blank when shown
    // later (the panel showed whatever was under it): with the panel off it
    // is drawn at no height instead, and only disabled.
    if (!m_layout.mapPanelOn)
        m_map->setEnabled(false);
}

void CMainWindow::PlaceFromSettings()
{
    const QScreen* monitor = QGuiApplication::primaryScreen();
    const QSize screenSize = monitor ? monitor->geometry().size() : QSize(1280, 800);
    const WindowRect rect = m_settings.ReadWindowRect(screenSize.width(), screenSize.height());
    setGeometry(RectFromEdges(rect.left, rect.top, rect.right, rect.bottom));
    raise();
}

void CMainWindow::SetUpLists()
{
    // The column widths are shares of the lists' widths, so they come after the layout.
    m_groupList->SetupColumns();
    m_fileList->SetupColumns();
}

void CMainWindow::AttachLibrary()
{
    LibraryViews views;
    views.groupList = m_groupList;
    views.fileList = m_fileList;
    views.curve = m_gsensor;
    views.map = m_map ? &m_map->Presenter() : nullptr;
    views.instruments = &m_views->instruments;
    views.scanCounter = m_video1;
    views.fileOperationUi = m_dialogs.get();
    m_library.Attach(views);
    m_fileCommands = std::make_unique<CFileCommands>(m_library, *m_dialogs, [this] {
        m_players->Primary().Stop();
        m_players->Partner().Stop();
        m_views->primarySurface.Hide();
        m_views->partnerSurface.Hide();
    });
}

void CMainWindow::ShowPlayerError()
{
    m_dialogs->ShowMessage(windowTitle().toStdString(), LocalizedText(IDS_PLAYER_ERROR, m_settings).toStdString());
}

void CMainWindow::ShowReadError(const std::string& path)
{
    m_dialogs->ShowMessage(MessageText(IDS_WARNING), MessageText(IDS_READ_FAILED, path),
                           IFileOperationUi::Icon::Exclamation);
}

void CMainWindow::WarnPlayerUnusable()
{
    m_dialogs->ShowMessage(LocalizedText(IDS_WARNING, m_settings).toStdString(),
                           LocalizedText(IDS_PLAYER_UNUSABLE, m_settings).toStdString(),
                           IFileOperationUi::Icon::Exclamation);
}

// Once a run: every later choice would fail the same way, and a box per
// click would make the window unusable.
void CMainWindow::WarnSettingsNotSaved()
{
    if (m_settingsWarned)
        return;
    m_settingsWarned = true;
    QString text = LocalizedText(IDS_SETTINGS_NOT_SAVED, m_settings);
    text.replace(QStringLiteral("%s"), QString::fromStdString(m_settings.Path().string()));
    m_dialogs->ShowMessage(LocalizedText(IDS_WARNING, m_settings).toStdString(), text.toStdString(),
                           IFileOperationUi::Icon::Exclamation);
}

// --- Closing ----------------------------------------------------------------

void CMainWindow::StopAndSavePlace()
{
    m_players->Primary().Stop();
    const QRect place = geometry();
    m_settings.WriteWindowRect({place.left(), place.top(), place.left() + place.width(), place.top() + place.height()});
}

void CMainWindow::closeEvent(QCloseEvent* event)
{
    StopAndSavePlace();
    event->accept();
    done(QDialog::Rejected);
}

void CMainWindow::reject()
{
    StopAndSavePlace();
}

void CMainWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape would cancel a dialog; in this window it only cancels a scan.
    if (event->key() == Qt::Key_Escape) {
        if (m_scan.IsRunning())
            CancelScan();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
