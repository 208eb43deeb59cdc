/*
 * Fills the group list. Each group row gets a check box in its first column, starting unchecked. A
 * row's tooltip text comes from a callback set by the caller, and is asked for only when Qt wants
 * to show a tooltip over that row.
 */
#include "browser/CGroupListWidget.h"

#include "library/ListRowText.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// Five columns sharing the list's width.
constexpr int kWidthNumerator = 1;
constexpr int kWidthDenominator = 5;

} // namespace

CGroupListWidget::CGroupListWidget(QWidget* parent, const CIniSettings& settings)
    : CRecordingListWidget(kGroupListTitleIds, kWidthNumerator, kWidthDenominator, settings, parent)
{
}

bool CGroupListWidget::AddGroupRow(int group, const std::string& resolution, std::uint64_t totalDurationMs,
                                    std::uint64_t totalSize, std::uint32_t lockFlags, std::int64_t startTime)
{
    QTreeWidgetItem* item =
        AppendRow(FormatGroupRow(group, resolution, totalDurationMs, totalSize, startTime), lockFlags);
    // Rows from AppendRow are only selectable and enabled, so the check box is added on top, in
    // column 0 beside the lock image.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return true;
}

bool CGroupListWidget::IsChecked(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    // A negative or out-of-range row finds no item and reads as unchecked.
    return item && item->checkState(0) == Qt::Checked;
}

void CGroupListWidget::SetChecked(int row, bool checked)
{
    if (QTreeWidgetItem* item = Row(row))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool CGroupListWidget::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !rowToolTip)
        return CRecordingListWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Where no row is under the pointer, itemAt gives null and indexOfTopLevelItem gives -1, so
    // the callback is not asked.
    const int row = indexOfTopLevelItem(itemAt(help->pos()));
    const QString text = row >= 0 ? rowToolTip(row) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport());
    // Handled even when the text is empty, so a tooltip left from an earlier row is hidden.
    return true;
}
