#include "library/CRecordingLibrary.h"

#include "fs/CreateFolderTree.h"
#include "fs/MoveFileNoReplace.h"
#include "fs/ReadOnlyAttribute.h"
#include "fs/ReplaceFile.h"
#include "library/ICurveView.h"
#include "library/IFileOperationUi.h"
#include "library/IGroupListView.h"
#include "library/IInstrumentPanel.h"
#include "library/CameraNames.h"
#include "library/MessageText.h"
#include "library/PartnerPath.h"
#include "library/PathText.h"
#include "library/RecordingPartner.h"
#include "library/Utf8Characters.h"
#include "settings/ResourceIds.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void AppendLine(std::string& lines, const std::string& line) { lines.append(lines.empty() ? "" : "\n").append(line); }

// Deletes a file, removing its M lock first; a file that stays keeps its lock.
bool DeleteUnlocking(const std::string& path)
{
    const auto mode = ClearReadOnly(path);
    if (::unlink(path.c_str()) == 0)
        return true;
    if (mode)
        RestoreMode(path, *mode);
    return false;
}

struct Rename {
    std::string from;
    std::string to;
};

// The side files of `file` named for the recording's new name: the same
// extensions after the new base name.
std::vector<Rename> SideFileRenames(const RecordingFile& file, const std::string& newName)
{
    const std::size_t oldBase = std::min(file.name.rfind('.'), file.name.size());
    const std::string newBase = newName.substr(0, newName.rfind('.'));
    std::vector<Rename> renames;
    for (const RecordingPartner& side : CarriedSideFiles(file, std::nullopt)) {
        const fs::path path(side.path);
        const std::string extension = path.filename().string().substr(oldBase);
        renames.push_back({side.path, (path.parent_path() / (newBase + extension)).string()});
    }
    return renames;
}

void MoveBack(const std::vector<Rename>& renames, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        MoveFileNoReplace(renames[i].to, renames[i].from);
}

// All of them or, after putting back those already moved, none.
bool MoveAll(const std::vector<Rename>& renames, std::string& notRenamed)
{
    for (std::size_t i = 0; i < renames.size(); ++i) {
        if (!MoveFileNoReplace(renames[i].from, renames[i].to)) {
            AppendLine(notRenamed, renames[i].to);
            MoveBack(renames, i);
            return false;
        }
    }
    return true;
}

} // namespace

int CRecordingLibrary::RefreshChecked()
{
    int anyChecked = 0;
    for (RecordingGroup& group : groups) {
        group.checked = views.groupList && views.groupList->IsChecked(group.index) ? 1 : 0;
        anyChecked |= group.checked;
    }
    return anyChecked;
}

int CRecordingLibrary::DeleteChecked()
{
    if (!RefreshChecked())
        return 0;
    const std::string currentPath = IsFileIndex(currentFile) ? CurrentFilePath() : std::string();
    int deleted = 0;
    std::string notDeleted;
    // Backwards, so the indexes still to be visited stay valid while entries go.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        if (!group->checked)
            continue;
        for (int k = group->fileCount - 1; k >= 0; --k) {
            const auto i = static_cast<std::ptrdiff_t>(group->firstFile + k);
            if (!DeleteRecording(files[static_cast<std::size_t>(i)])) {
                AppendLine(notDeleted, files[static_cast<std::size_t>(i)].FullPath());
                continue;
            }
            files.erase(files.begin() + i);
            members.erase(members.begin() + i);
            ++deleted;
        }
    }
    if (deleted > 0) {
        ClearLists();
        BuildGroups();
        FollowCurrentFile(currentPath);
    }
    ReportFailedFiles(IDS_DELETE_FAILED, notDeleted);
    return 1;
}

// The indexes shifted: the current recording is found again by its path, and
// one that was deleted leaves no current file and no telemetry, so nothing
// (an export, the instruments) pairs its track with another recording.
void CRecordingLibrary::FollowCurrentFile(const std::string& path)
{
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const RecordingFile& file) { return file.FullPath() == path; });
    if (found != files.end()) {
        currentFile = static_cast<int>(found - files.begin());
        GroupOfFile();
        HighlightCurrentRows(false);
        return;
    }
    currentFile = -1;
    currentGroup = -1;
    CloseTelemetry();
    if (views.curve)
        views.curve->ClearSamples();
    ShowNoGpsFix();
}

// The side files and the second camera's recording go first: when one of
// them cannot be deleted, the front one stays listed and the recording stays
// whole, where the other order could leave a file on the card that no list
// shows.
bool CRecordingLibrary::DeleteRecording(const RecordingFile& file)
{
    const auto partner = CarriedPartner(file);
    for (const RecordingPartner& side : CarriedSideFiles(file, partner)) {
        if (!DeleteUnlocking(side.path))
            return false;
    }
    if (partner && !DeleteUnlocking(partner->path))
        return false;
    return DeleteUnlocking(file.FullPath());
}

// A partner that is listed itself (its name passes the name rule) is left to
// its own entry, so that it is handled once and as its own group is checked.
std::optional<RecordingPartner> CRecordingLibrary::CarriedPartner(const RecordingFile& file) const
{
    auto partner = PartnerOf(file);
    if (!partner)
        return std::nullopt;
    const std::string name = fs::path(partner->path).filename().string();
    const bool listed = std::any_of(files.begin(), files.end(), [&](const RecordingFile& other) {
        return other.name == name && fs::path(other.FullPath()).lexically_normal() == partner->path;
    });
    return listed ? std::nullopt : partner;
}

int CRecordingLibrary::UnlockChecked()
{
    if (!RefreshChecked())
        return 0;
    UnlockFailures failures;
    for (RecordingGroup& group : groups) {
        if (!group.checked)
            continue;
        std::uint32_t remaining = 0;
        for (int k = 0; k < group.fileCount; ++k) {
            RecordingFile& file = files[static_cast<std::size_t>(group.firstFile + k)];
            UnlockRecording(file, failures);
            remaining |= file.lockFlags;
            // A G lock stays where another file has the unlocked name, which
            // the user sees in the list; a read-only mark the file system
            // would not clear needs saying.
            if (file.lockFlags & LOCK_M)
                AppendLine(failures.stillReadOnly, file.FullPath());
        }
        // A lock that could not be removed still shows on the group.
        group.lockFlags = static_cast<std::uint8_t>(remaining);
    }
    ClearLists();
    FillLists();
    // Only the names and locks change: the rows stay checked and the playing
    // ones highlighted, as they were.
    CheckCheckedRows();
    HighlightCurrentRows(false);
    ReportFailedFiles(IDS_UNLOCK_FAILED, failures.stillReadOnly);
    ReportFailedFiles(IDS_PARTNER_NOT_RENAMED, failures.partnerNotRenamed);
    ReportFailedFiles(IDS_SIDE_FILE_NOT_RENAMED, failures.sideFileNotRenamed);
    return 1;
}

// The second camera's recording is unlocked with the front one and renamed
// the same way, so that the pair still finds each other afterwards.
void CRecordingLibrary::UnlockRecording(RecordingFile& file, UnlockFailures& failures)
{
    const auto partner = CarriedPartner(file);
    if ((file.lockFlags & LOCK_M) && ClearReadOnly(file.FullPath()))
        file.lockFlags &= ~LOCK_M;
    if (partner && !ClearReadOnly(partner->path))
        AppendLine(failures.stillReadOnly, partner->path);
    for (const RecordingPartner& side : CarriedSideFiles(file, partner)) {
        if (!ClearReadOnly(side.path))
            AppendLine(failures.stillReadOnly, side.path);
    }
    // Another family's mark is its name's event letter or its event folder,
    // the camera's own: renaming it the present family's way would only
    // break the name, so it stays.
    if (!(file.lockFlags & LOCK_G) || ReadCameraName(file.name))
        return;
    const CharacterSpan fourth = *CharacterAt(file.name, 3);
    RecordingFile renamed = file;
    renamed.name = file.name.substr(0, fourth.offset) + '_' + file.name.substr(fourth.offset + fourth.length);
    // The side files take the new name first, so that none is left behind
    // under the old one: when one cannot, nothing is renamed.
    const std::vector<Rename> sideRenames = SideFileRenames(file, renamed.name);
    if (!MoveAll(sideRenames, failures.sideFileNotRenamed))
        return;
    if (!MoveFileNoReplace(file.FullPath(), renamed.FullPath())) {
        MoveBack(sideRenames, sideRenames.size());
        return;
    }
    if (partner) {
        const std::string partnerRenamed = (fs::path(partner->path).parent_path() / PartnerName(renamed.name)).string();
        // Never over another file: the front recording takes its old name back.
        if (partnerRenamed != partner->path && !MoveFileNoReplace(partner->path, partnerRenamed)) {
            AppendLine(failures.partnerNotRenamed, partnerRenamed);
            if (MoveFileNoReplace(renamed.FullPath(), file.FullPath())) {
                MoveBack(sideRenames, sideRenames.size());
                return;
            }
        }
    }
    file.name = renamed.name;
    file.lockFlags &= ~LOCK_G;
}

int CRecordingLibrary::SaveCheckedAs(const std::string& targetFolder)
{
    if (!RefreshChecked())
        return 0;
    int total = 0;
    for (const RecordingGroup& group : groups)
        total += group.checked ? group.fileCount : 0;
    if (views.instruments) {
        views.instruments->ShowProgressBoard(true);
        views.instruments->SetProgress(0);
    }
    std::string failed;
    // Names such as FILE0001 and FILE0002 share one partner, copied once
    // with its side files.
    std::set<std::string> partnersCopied;
    int done = 0;
    for (const RecordingGroup& group : groups) {
        if (!group.checked)
            continue;
        for (int k = 0; k < group.fileCount; ++k) {
            const RecordingFile& file = files[static_cast<std::size_t>(group.firstFile + k)];
            // The sub-folders below the scanned root are kept below the target.
            if (!CopyAsking(file.FullPath(), JoinPath(targetFolder, file.subfolder + file.name)))
                AppendLine(failed, file.FullPath());
            const auto partner = CarriedPartner(file);
            if (partner && partnersCopied.insert(partner->path).second &&
                !CopyAsking(partner->path, JoinPath(targetFolder, partner->relative)))
                AppendLine(failed, partner->path);
            for (const RecordingPartner& side : CarriedSideFiles(file, partner)) {
                if (partnersCopied.insert(side.path).second && !CopyAsking(side.path, JoinPath(targetFolder, side.relative)))
                    AppendLine(failed, side.path);
            }
            ++done;
            if (views.instruments)
                views.instruments->SetProgress(std::min(100, done * 100 / total));
        }
    }
    if (views.instruments)
        views.instruments->ShowProgressBoard(false);
    ReportFailedFiles(IDS_COPY_FAILED, failed);
    return 1;
}

// One warning lists every file an operation left undone.
void CRecordingLibrary::ReportFailedFiles(unsigned messageId, const std::string& paths)
{
    if (!paths.empty() && views.fileOperationUi) {
        views.fileOperationUi->ShowMessage(MessageText(IDS_WARNING), MessageText(messageId, paths),
                                           IFileOperationUi::Icon::Exclamation);
    }
}

// False only when the copy failed; a file the user chose not to replace
// counts as handled.
bool CRecordingLibrary::CopyAsking(const std::string& source, const std::string& target)
{
    const std::string folder = fs::path(target).parent_path().string();
    if (::access(folder.c_str(), F_OK) != 0)
        CreateFolderTree(folder);
    if (::access(target.c_str(), F_OK) == 0) {
        // Without anyone to ask, an existing file is kept.
        const bool replace = views.fileOperationUi &&
                             views.fileOperationUi->Confirm(MessageText(IDS_OVERWRITE_CAPTION),
                                                            MessageText(IDS_OVERWRITE_QUESTION, target));
        if (!replace)
            return true;
    }
    return CopyFileReplacing(source, target);
}
