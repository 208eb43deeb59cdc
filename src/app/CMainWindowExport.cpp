/*
 * Opens the clip export dialog for the group that holds the current file, with the playing
 * position and the group's G-force events expressed as times from the group's start. The Ctrl+E
 * shortcut and the context-menu entry both call ExportClip, which does nothing when no file is
 * current.
 */
#include "app/CMainWindow.h"

#include "browser/CExportDialog.h"
#include "export/GroupRecordings.h"
#include "instruments/CSpeedLabel.h"
#include "settings/ResourceIds.h"
#include "settings/UserFolders.h"
#include "settingsdialog/LocalizedText.h"

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

namespace {

const QKeySequence kExportClipKey(Qt::CTRL | Qt::Key_E);

} // namespace

void CMainWindow::AttachClipExport()
{
    auto* shortcut = new QShortcut(kExportClipKey, this);
    connect(shortcut, &QShortcut::activated, this, &CMainWindow::ExportClip);
}

void CMainWindow::AddClipExportAction(QMenu& menu)
{
    if (m_library.CurrentFile() < 0)
        return;
    menu.addAction(LocalizedText(IDS_EXPORT_CLIP, m_settings) + QStringLiteral("..."), kExportClipKey, this,
                   &CMainWindow::ExportClip);
}

// The playing group around the playing time; the dialog runs the export itself.
void CMainWindow::ExportClip()
{
    const int file = m_library.CurrentFile();
    if (file < 0)
        return;
    const GroupMember& member = m_library.Members()[static_cast<std::size_t>(file)];
    const RecordingGroup& group = m_library.Groups()[static_cast<std::size_t>(member.group)];
    // Group times: each recording starts where the ones before it end.
    std::vector<std::int64_t> fileStartMs;
    std::int64_t startMs = 0;
    // Example: files of 60,000 and 45,000 ms start at 0 and 60,000; playing 10,000 ms into the
    // second gives positionMs 70,000.
    for (int f = group.firstFile; f < group.firstFile + group.fileCount; ++f) {
        fileStartMs.push_back(startMs);
        startMs += m_library.Files()[static_cast<std::size_t>(f)].info.durationMs;
    }
    ExportDialogContext context;
    context.recordings = GroupRecordings(m_library, member.group);
    context.positionMs = fileStartMs[static_cast<std::size_t>(file - group.firstFile)] + m_playback->PlayingMs();
    for (const DriveEvent& e : m_drive.GroupEvents(member.group))
        context.eventMs.push_back(fileStartMs[static_cast<std::size_t>(e.file - group.firstFile)] + e.placed.event.ms);
    context.speedInMph = !m_speed->IsMetric();
    // With no videos folder known, baseFolder is left unset.
    if (const auto videos = VideosFolder())
        context.baseFolder = QString::fromStdString((*videos / "Tavrel").string());
    CExportDialog dialog(this, m_settings, std::move(context));
    dialog.exec();
}
