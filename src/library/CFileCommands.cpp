/*
 * Wraps the library's delete, unlock, save-as and KML export in user dialogs. Each command first
 * refuses an empty list with a message, then asks for or picks what it needs through the UI. It
 * then calls the library and reports the result. Delete and save-as stop playback before touching
 * files; unlock does not.
 */
#include "library/CFileCommands.h"

#include "library/IFileOperationUi.h"
#include "library/CRecordingLibrary.h"
#include "library/MessageText.h"
#include "settings/CIniSettings.h"
#include "settings/ResourceIds.h"

#include <filesystem>

CFileCommands::CFileCommands(CRecordingLibrary& lib, IFileOperationUi& fileUi, std::function<void()> stop)
    : library(lib)
    , ui(fileUi)
    , stopPlayback(std::move(stop))
{
}

bool CFileCommands::HasFiles()
{
    if (!library.Files().empty())
        return true;
    ui.ShowMessage(MessageText(IDS_OK), MessageText(IDS_NO_FILES));
    return false;
}

void CFileCommands::ReportNothingChecked(int result)
{
    if (result == 0)
        ui.ShowMessage(MessageText(IDS_SELECTION_CAPTION), MessageText(IDS_NOTHING_CHECKED));
}

void CFileCommands::OnDelete()
{
    if (!HasFiles())
        return;
    // Playback stops before the question is asked, so it is stopped even when the user declines.
    stopPlayback();
    if (ui.Confirm(MessageText(IDS_DELETE_CAPTION), MessageText(IDS_DELETE_QUESTION)))
        ReportNothingChecked(library.DeleteChecked());
}

void CFileCommands::OnUnlock()
{
    if (HasFiles())
        ReportNothingChecked(library.UnlockChecked());
}

void CFileCommands::OnSaveAs()
{
    if (!HasFiles())
        return;
    stopPlayback();
    const auto folder = ui.ChooseFolder(MessageText(IDS_SELECT_FOLDER));
    if (!folder)
        return;
    std::error_code ec;
    // With an error code, a failed check returns false instead of throwing, and the user gets the
    // missing-folder warning.
    if (std::filesystem::is_directory(*folder, ec))
        ReportNothingChecked(library.SaveCheckedAs(*folder));
    else
        ui.ShowMessage(MessageText(IDS_WARNING), MessageText(IDS_FOLDER_MISSING), IFileOperationUi::Icon::Exclamation);
}

void CFileCommands::OnKml()
{
    if (!HasFiles())
        return;
    // A missing documents folder fails the export instead of writing into
    // whatever directory is current.
    std::string path;
    // The export fills path, and the path appears in both the saved and the failed message.
    const int saved = library.ExportKml(CIniSettings::KmlFolderPath().value_or(""), path);
    ui.ShowMessage(MessageText(IDS_KML_CAPTION), MessageText(saved ? IDS_KML_SAVED : IDS_KML_FAILED, path));
}
