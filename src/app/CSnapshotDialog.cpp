/*
 * Sets up an ownerless save dialog for JPEG or PNG whose default suffix follows the chosen filter:
 * the PNG filter gives "png", any other "JPG", and the dialog starts on JPEG.
 */
#include "app/CSnapshotDialog.h"

namespace {

const QString kJpegFilter = QStringLiteral("Jpeg File(*.jpg)");
const QString kPngFilter = QStringLiteral("Png File(*.png)");

QString SuffixOfFilter(const QString& filter)
{
    return filter == kPngFilter ? QStringLiteral("png") : QStringLiteral("JPG");
}

} // namespace

// Without an owner, like the platform's own save dialog of the snapshot.
CSnapshotDialog::CSnapshotDialog() : QFileDialog(nullptr)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilters({kJpegFilter, kPngFilter});
    setDefaultSuffix(SuffixOfFilter(kJpegFilter));
    connect(this, &QFileDialog::filterSelected, this,
            [this](const QString& filter) { setDefaultSuffix(SuffixOfFilter(filter)); });
}
