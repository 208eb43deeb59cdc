/*
 * Declares the file list widget. It fulfils the file-list view interface by forwarding clearing,
 * highlighting and scrolling to the shared recording list.
 */
#pragma once

#include "browser/CRecordingListWidget.h"
#include "library/IFileListView.h"
#include "settings/CIniSettings.h"

// The file list: one row per recording, in playing order.
class CFileListWidget : public CRecordingListWidget, public IFileListView {
    Q_OBJECT

public:
    // Defaults to the process-wide settings, which give the language of the column titles and of
    // the damaged text.
    explicit CFileListWidget(QWidget* parent = nullptr, const CIniSettings& settings = CIniSettings::Instance());

    bool AddFileRow(int group, int indexInGroup, const std::string& folder, const std::string& name,
                    std::uint32_t durationMs, std::uint64_t size, std::uint32_t lockFlags,
                    std::int64_t startTime) override;
    bool AddDamagedFileRow(int group, int indexInGroup, const std::string& folder, const std::string& name,
                           std::uint64_t size, std::uint32_t lockFlags) override;

    void DeleteAllRows() override { ClearRows(); }
    void SetHighlight(int row, bool highlighted) override { HighlightRow(row, highlighted); }
    // Scrolls only up and down, so a sideways scroll of the wide list is kept.
    void EnsureVisible(int row) override { ScrollRowIntoView(row); }
};
