/*
 * Asks where recordings are loaded from: a mounted disk picked from a list, one file, or a folder,
 * each a radio button in one group. The constructor builds the controls, sets their localized
 * texts, fills the disk list, restores the remembered folder and the last chosen kind, then
 * updates OK. OK is enabled only while the checked kind shows a path. accept stores the choice, so
 * SourceKind and SourcePath can answer after the dialog closes.
 */
#include "browser/CMediaOpenDialog.h"

#include "controls/NamedControl.h"

#include "browser/CFolderDialog.h"
#include "settings/CIniSettings.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/LocalizedText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kMinimumWidth = 460;

// The kind of source chosen last (a radio button's choice number), offered
// first the next time.
constexpr std::string_view kKeySource = "SOURCE";

} // namespace

CMediaOpenDialog::CMediaOpenDialog(QWidget* parent)
    : CMediaOpenDialog(parent, CIniSettings::Instance(), MountedVolumeRecords())
{
}

CMediaOpenDialog::CMediaOpenDialog(QWidget* parent, CIniSettings& settings, std::vector<VolumeRecord> volumes)
    : QDialog(parent)
    , m_settings(settings)
{
    BuildControls();
    SetTexts();
    FillDisks(std::move(volumes));
    m_folderEdit->setText(QString::fromStdString(m_settings.ReadSourceFolder()));
    // If the stored number names no button, button() returns null and File is checked instead.
    QAbstractButton* last = m_choices->button(m_settings.ReadInt(CIniSettings::kSectionUi, kKeySource, kChoiceFile));
    (last ? last : m_file)->setChecked(true);
    UpdateOk();
}

void CMediaOpenDialog::BuildControls()
{
    m_disk = Named(new QRadioButton(this), 1029);
    m_disks = Named(new QComboBox(this), 1033);
    m_file = Named(new QRadioButton(this), 1030);
    m_fileEdit = Named(new QLineEdit(this), 1034);
    m_fileButton = Named(new QPushButton(QStringLiteral("..."), this), 1036);
    m_folder = Named(new QRadioButton(this), 1031);
    m_folderEdit = Named(new QLineEdit(this), 1035);
    m_folderButton = Named(new QPushButton(QStringLiteral("..."), this), 1037);
    m_ok = Named(new QPushButton(this), 1);
    m_cancel = Named(new QPushButton(this), 2);

    // The group makes the three radio buttons exclusive and gives each its kChoice number.
    // checkedId, the saved SOURCE value and ShownPath all use that number.
    m_choices = new QButtonGroup(this);
    m_choices->addButton(m_disk, kChoiceDisk);
    m_choices->addButton(m_file, kChoiceFile);
    m_choices->addButton(m_folder, kChoiceFolder);
    // Paths get in only through the pickers and the remembered folder, never by typing.
    m_fileEdit->setReadOnly(true);
    m_folderEdit->setReadOnly(true);
    for (QPushButton* browse : {m_fileButton, m_folderButton})
        browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    m_ok->setDefault(true);

    auto* choices = new QGridLayout;
    choices->addWidget(m_disk, 0, 0);
    choices->addWidget(m_disks, 0, 1, 1, 2);
    choices->addWidget(m_file, 1, 0);
    choices->addWidget(m_fileEdit, 1, 1);
    choices->addWidget(m_fileButton, 1, 2);
    choices->addWidget(m_folder, 2, 0);
    choices->addWidget(m_folderEdit, 2, 1);
    choices->addWidget(m_folderButton, 2, 2);
    choices->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(kMinimumWidth);

    connect(m_fileButton, &QPushButton::clicked, this, &CMediaOpenDialog::ChooseFile);
    connect(m_folderButton, &QPushButton::clicked, this, &CMediaOpenDialog::ChooseFolder);
    connect(m_ok, &QPushButton::clicked, this, &CMediaOpenDialog::accept);
    // Each kind reads a different path, so any change of the checked kind re-evaluates OK.
    connect(m_choices, &QButtonGroup::idToggled, this, &CMediaOpenDialog::UpdateOk);
    connect(m_cancel, &QPushButton::clicked, this, &CMediaOpenDialog::reject);
}

void CMediaOpenDialog::SetTexts()
{
    setWindowTitle(LocalizedText(IDS_MEDIA_OPEN_TITLE, m_settings));
    m_disk->setText(LocalizedText(IDS_SOURCE_DISK, m_settings));
    m_file->setText(LocalizedText(IDS_SOURCE_FILE, m_settings));
    m_folder->setText(LocalizedText(IDS_SOURCE_FOLDER, m_settings));
    m_ok->setText(LocalizedText(IDS_BUTTON_OK, m_settings));
    m_cancel->setText(LocalizedText(IDS_BUTTON_CANCEL, m_settings));
}

void CMediaOpenDialog::FillDisks(std::vector<VolumeRecord> volumes)
{
    m_disks->clear();
    for (const VolumeEntry& entry : ListVolumes(std::move(volumes)))
        m_disks->addItem(entry.text, entry.mountPoint);
    // The last volume is usually the card that was just put in (mounted
    // below /media or /run/media, after the system's own volumes).
    m_disks->setCurrentIndex(m_disks->count() - 1);
}

void CMediaOpenDialog::ChooseFile()
{
    // An empty answer means the picker was cancelled; the earlier file stays.
    const QString path = QFileDialog::getOpenFileName(this);
    if (path.isEmpty())
        return;
    // Kept both in the member, which SourcePath returns, and in the edit, which ShownPath reads.
    m_filePath = path;
    m_fileEdit->setText(path);
    // Picking a file also checks the File choice, so the user need not click its radio button.
    m_file->setChecked(true);
    UpdateOk();
}

void CMediaOpenDialog::ChooseFolder()
{
    CFolderDialog picker(this, LocalizedText(IDS_SELECT_FOLDER, m_settings),
                         QString::fromStdString(m_settings.ReadSourceFolder()));
    if (picker.DoModal() != QDialog::Accepted)
        return;
    m_folderPath = picker.SelectedPath();
    m_folderEdit->setText(m_folderPath);
    m_folder->setChecked(true);
    UpdateOk();
    // Remembered at once, so the folder is offered again even when this
    // dialog is then cancelled.
    m_settings.WriteString(CIniSettings::kSectionUi, CIniSettings::kKeyFolder,
                           QDir(m_folderPath).exists() ? m_folderPath.toStdString() : std::string());
}

// The edits, not the pickers' answers: a folder remembered from an earlier
// run counts without being picked again.
QString CMediaOpenDialog::ShownPath(int choice) const
{
    // checkedId is -1 when no button is checked; that falls to the default and reads the file
    // edit.
    switch (choice) {
    case kChoiceDisk:
        // The mount point is stored as the item's data, not its shown text. With no disks listed,
        // the current index is -1 and this is empty, which keeps OK disabled.
        return m_disks->currentData().toString();
    case kChoiceFolder:
        return m_folderEdit->text();
    default:
        return m_fileEdit->text();
    }
}

// OK with nothing chosen would replace the loaded recordings with none.
void CMediaOpenDialog::UpdateOk()
{
    m_ok->setEnabled(!ShownPath(m_choices->checkedId()).isEmpty());
}

void CMediaOpenDialog::accept()
{
    const int choice = m_choices->checkedId();
    // Rechecked because accept is public and can run while OK is disabled; with nothing chosen,
    // the dialog stays open.
    if (ShownPath(choice).isEmpty())
        return;
    m_choice = choice;
    m_drive = m_disks->currentData().toString();
    // Taken from the edit, so a folder restored from settings but not picked this run is still
    // returned.
    m_folderPath = m_folderEdit->text();
    // Saved only on OK, so after a cancel the dialog opens next time on the kind chosen before.
    m_settings.WriteInt(CIniSettings::kSectionUi, kKeySource, m_choice);
    QDialog::accept();
}

int CMediaOpenDialog::SourceKind() const
{
    // Maps the radio button's number to the scan's numbering, where Folder and File swap places:
    // choice 2 (Folder) becomes kind 1.
    switch (m_choice) {
    case kChoiceDisk:
        return kSourceDisk;
    case kChoiceFolder:
        return kSourceFolder;
    default:
        return kSourceFile;
    }
}

QString CMediaOpenDialog::SourcePath() const
{
    // Before any OK, m_choice is kChoiceFile, so this returns the picked file, or an empty string
    // if none was picked.
    switch (m_choice) {
    case kChoiceDisk:
        return m_drive;
    case kChoiceFolder:
        return m_folderPath;
    default:
        return m_filePath;
    }
}
