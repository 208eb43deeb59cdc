#pragma once

#include "browser/CRecordingListWidget.h"
#include "library/IGroupListView.h"
#include "settings/CIniSettings.h"

#include <functional>

// The group list: one row per run of recordings made without a break. Its
// check boxes choose the groups that delete, copy and unlock act on.
class CGroupListWidget : public CRecordingListWidget, public IGroupListView {
    Q_OBJECT

public:
    explicit CGroupListWidget(QWidget* parent = nullptr, const CIniSettings& settings = CIniSettings::Instance());

    bool AddGroupRow(int group, const std::string& resolution, std::uint64_t totalDurationMs, std::uint64_t totalSize,
                     std::uint32_t lockFlags, std::int64_t startTime) override;
    bool IsChecked(int row) const override;
    void SetChecked(int row, bool checked) override;

    void DeleteAllRows() override { ClearRows(); }
    void SetHighlight(int row, bool highlighted) override { HighlightRow(row, highlighted); }
    void EnsureVisible(int row) override { ScrollRowIntoView(row); }

    // The tooltip of a row, asked for when it is about to show (the trip
    // figures it carries are read from the recordings on first use).
    using RowToolTip = std::function<QString(int row)>;
    void SetRowToolTip(RowToolTip toolTip) { rowToolTip = std::move(toolTip); }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    RowToolTip rowToolTip;
};
