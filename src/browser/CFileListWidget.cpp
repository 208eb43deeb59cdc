/*
 * Fills the file list, one row per recording added. The shared row formatters build each row's
 * column texts, and the lock flags choose the row's lock image. The base list handles layout,
 * highlighting and scrolling.
 */
#include "browser/CFileListWidget.h"

#include "library/ListRowText.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/LocalizedText.h"

namespace {

// Six columns of three tenths each: together wider than the list, which
// scrolls sideways to the folder column.
constexpr int kWidthNumerator = 3;
constexpr int kWidthDenominator = 10;

} // namespace

CFileListWidget::CFileListWidget(QWidget* parent, const CIniSettings& settings)
    : CRecordingListWidget(kFileListTitleIds, kWidthNumerator, kWidthDenominator, settings, parent)
{
}

bool CFileListWidget::AddFileRow(int group, int indexInGroup, const std::string& folder, const std::string& name,
                                  std::uint32_t durationMs, std::uint64_t size, std::uint32_t lockFlags,
                                  std::int64_t startTime)
{
    // Always reports success. AppendRow adds at the bottom, so rows keep the order in which they
    // are added.
    AppendRow(FormatFileRow(group, indexInGroup, folder, name, durationMs, size, startTime), lockFlags);
    return true;
}

bool CFileListWidget::AddDamagedFileRow(int group, int indexInGroup, const std::string& folder,
                                         const std::string& name, std::uint64_t size, std::uint32_t lockFlags)
{
    // A damaged recording has no duration. Instead, the formatter gets the localized damaged text,
    // in the language of the settings the list was built with.
    const std::string damaged = LocalizedText(IDS_DAMAGED, Settings()).toStdString();
    AppendRow(FormatDamagedFileRow(group, indexInGroup, folder, name, size, damaged), lockFlags);
    return true;
}
