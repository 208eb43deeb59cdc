#include "app/CMainWindow.h"

#include "app/ControlIds.h"
#include "app/WindowSizes.h"
#include "controls/CSkinButton.h"
#include "controls/CVideoSurface.h"
#include "library/MessageText.h"
#include "map/CMapWebView.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/LocalizedText.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <filesystem>

// The buttons' commands.

namespace {

// The title row, where a right click offers the About box.
constexpr int kTitleRowHeight = 48;

} // namespace

// The playing recording may be among the files deleted or renamed.
void CMainWindow::OnDelete()
{
    m_fileCommands->OnDelete();
    m_playback->FollowPlayingFile();
}

void CMainWindow::OnUnlock()
{
    m_fileCommands->OnUnlock();
    m_playback->FollowPlayingFile();
}

void CMainWindow::OnOpen()
{
    if (!m_library.Files().empty() && m_playback->IsBusyOpening())
        return;
    m_playback->PrepareOpen();
    if (const auto source = m_dialogs->ChooseMediaSource())
        OpenSource(*source);
}

void CMainWindow::OpenSource(const MediaSource& source)
{
    if (m_scan.IsRunning())
        CancelScan();
    if (source.kind == MediaSource::Kind::File) {
        m_library.Reset();
        const std::filesystem::path path(source.path);
        if (!m_library.Load(path.parent_path().string(), path.filename().string()) || m_library.Files().empty())
            return;
        m_players->Primary().BindWindow(m_views->primarySurface.Window());
        m_playback->StartFile(0, StartVariant::Open);
        return;
    }

    // Raised before the scan: a second OPEN while this one has not started
    // playing is ignored.
    m_playback->SetBusyOpening(true);
    if (source.path.empty()) {
        m_playback->SetBusyOpening(false);
        return;
    }
    // The library keeps the card listed before until the scan is done, so a
    // cancelled scan leaves it as it was; meanwhile the first video counts
    // the files examined.
    m_video1->SetCounter(0);
    m_video1->SetCounterHint(LocalizedText(IDS_STOP_SCAN_HINT, m_settings));
    m_video1->ShowCounter(true);
    m_scanCounterTimer.start();
    m_scan.Start(source.path, [this, kind = source.kind](ScanResult scan) { FinishScan(kind, std::move(scan)); });
}

void CMainWindow::FinishScan(MediaSource::Kind kind, ScanResult scan)
{
    HideScanCounter();
    // A missing folder leaves the lists empty, as a folder without recordings does.
    m_library.Adopt(std::move(scan.files));
    if (m_library.Files().empty()) {
        m_playback->SetBusyOpening(false);
        return;
    }
    if (kind == MediaSource::Kind::Disk)
        m_playback->StartFile(0, StartVariant::Open);
    else
        m_playback->DeferStart(0);
}

void CMainWindow::CancelScan()
{
    m_scan.Cancel();
    HideScanCounter();
    m_playback->SetBusyOpening(false);
}

void CMainWindow::HideScanCounter()
{
    m_scanCounterTimer.stop();
    m_video1->ShowCounter(false);
}

void CMainWindow::OnConfiguration()
{
    const auto mapChoice =
        m_dialogs->RunConfiguration({[this] { OnLanguageChanged(); }, [this] { OnMapTypeChanged(); }});
    if (!mapChoice)
        return;
    m_mapChoice = *mapChoice;
    LoadMapPage();
}

void CMainWindow::OnMute()
{
    // The button has already swapped its picture: the crossed-out speaker means muted.
    m_players->Primary().SetMute(m_buttons.mute->AltShown());
}

void CMainWindow::OnSnapshot()
{
    if (m_library.Files().empty()) {
        ShowNoFiles();
        return;
    }
    // The picture stays still while the user names the file.
    IMediaPlayer& primary = m_players->Primary();
    const bool wasPlaying = primary.IsUsable() && primary.IsPlaying();
    if (wasPlaying)
        primary.Pause();
    const auto path = m_dialogs->ChooseSnapshotPath();
    const bool failed = path && !m_players->TakeSnapshot(*path);
    if (wasPlaying)
        primary.Play();
    if (failed)
        m_dialogs->ShowMessage(MessageText(IDS_WARNING), MessageText(IDS_SNAPSHOT_FAILED),
                               IFileOperationUi::Icon::Exclamation);
}

void CMainWindow::ShowNoFiles()
{
    m_dialogs->ShowMessage(MessageText(IDS_OK), MessageText(IDS_NO_FILES));
}

void CMainWindow::SetSizeFromMonitor(QRect (*sizeFor)(QRect monitor))
{
    setGeometry(sizeFor(MonitorRect()));
    m_maximised = false;
}

void CMainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    const QString about = LocalizedText(IDS_ABOUT, m_settings);
    if (event->pos().y() >= kTitleRowHeight || about.isEmpty()) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addAction(about, this, [this] { m_dialogs->ShowAbout(); });
    AddEventStepActions(menu);
    AddClipExportAction(menu);
    menu.exec(event->globalPos());
}
