/*
 * Implements the main window's dialog interface with Qt modal dialogs and message boxes parented
 * to the owner widget. Each chooser runs its dialog to completion and returns an empty optional
 * when the user does not accept it. Strings cross between std::string and QString as UTF-8 in both
 * directions. While the configuration dialog is open, its language and map-choice signals are
 * queued to the listener, so those callbacks run inside the dialog's own event loop, after the
 * dialog's handler has returned.
 */
#include "app/CModalWindowDialogs.h"

#include "app/CSnapshotDialog.h"
#include "browser/CFolderDialog.h"
#include "browser/CMediaOpenDialog.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/CConfigurationDialog.h"
#include "settingsdialog/LocalizedText.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Each lambda holds its own copy of the listener's callback, so the listener need not outlive the
// call; with the window as context object, the connections end when the window is destroyed.
void ForwardConfigurationChanges(CConfigurationDialog& dialog, QObject& window, const ConfigurationListener& listener)
{
    QObject::connect(&dialog, &CConfigurationDialog::LanguageChanged, &window,
                     [changed = listener.languageChanged] { changed(); }, Qt::QueuedConnection);
    QObject::connect(&dialog, &CConfigurationDialog::MapChoiceChanged, &window,
                     [changed = listener.mapChoiceChanged] { changed(); }, Qt::QueuedConnection);
}

bool CModalWindowDialogs::Confirm(const std::string& caption, const std::string& question)
{
    // OK is the default button; any other answer, Cancel included, gives false.
    return QMessageBox::question(&m_owner, Text(caption), Text(question), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

std::optional<std::string> CModalWindowDialogs::ChooseFolder(const std::string& title)
{
    CFolderDialog picker(&m_owner, Text(title), QString());
    if (picker.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return picker.SelectedPath().toStdString();
}

void CModalWindowDialogs::ShowMessage(const std::string& caption, const std::string& text, Icon icon)
{
    // Only Icon::Exclamation gets the warning icon; every other value shows the box without an
    // icon.
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, Text(caption), Text(text),
                    QMessageBox::Ok, &m_owner);
    box.exec();
}

std::optional<MediaSource> CModalWindowDialogs::ChooseMediaSource()
{
    CMediaOpenDialog dialog(&m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog's kind is cast straight into MediaSource::Kind, so the two enumerations must keep
    // matching values.
    return MediaSource{static_cast<MediaSource::Kind>(dialog.SourceKind()), dialog.SourcePath().toStdString()};
}

std::optional<int> CModalWindowDialogs::RunConfiguration(const ConfigurationListener& listener)
{
    CConfigurationDialog dialog(&m_owner, m_settings);
    ForwardConfigurationChanges(dialog, m_owner, listener);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only the final choice on acceptance is returned; choices applied while the dialog was open
    // have already reached the listener.
    return dialog.MapChoice();
}

std::optional<std::string> CModalWindowDialogs::ChooseSnapshotPath()
{
    CSnapshotDialog dialog;
    // A dialog accepted with no file selected also gives none; of several selected files, only the
    // first is used.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

void CModalWindowDialogs::ShowAbout()
{
    QMessageBox about(&m_owner);
    // The title is the localized About text with its mnemonic marker removed.
    about.setWindowTitle(TextWithoutMnemonic(LocalizedText(IDS_ABOUT, m_settings)));
    about.setIconPixmap(QPixmap(QStringLiteral(":/images/%1-64.png").arg(IDB_ICON)));
    about.setText(QStringLiteral("<b>Tavrel</b> %1").arg(QCoreApplication::applicationVersion()));
    about.setStandardButtons(QMessageBox::Ok);
    about.exec();
}
