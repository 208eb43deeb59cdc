/*
 * Splits the start-time-sorted files into groups of continuous recording and mirrors them in the
 * group and file lists. BuildGroups first marks where groups start, from each file's start time
 * and duration. It then builds one RecordingGroup per run and one GroupMember per file, in file
 * order, so a member's position always equals its file's index, which DeleteChecked relies on when
 * it erases both at the same position. The current file and group indexes drive the row
 * highlights, and selecting clears the old highlight before they move.
 */
#include "library/CRecordingLibrary.h"

#include "library/IFileListView.h"
#include "library/IGroupListView.h"
#include "library/ResolutionName.h"

namespace {

// The camera closes one file and opens the next within a second or two; a
// larger step either way is a break in the recording.
constexpr std::int64_t kContinuitySlackSeconds = 2;

} // namespace

// FillLists only adds rows, so callers empty the lists first (ClearLists), or every row would
// appear twice.
void CRecordingLibrary::BuildGroups()
{
    groups.clear();
    members.clear();
    MarkGroupStarts();
    BuildGroupRecords();
    FillLists();
}

void CRecordingLibrary::MarkGroupStarts()
{
    if (files.empty())
        return;
    // The first file always starts a group, which BuildGroupRecords needs to give the first group
    // its index and firstFile.
    files[0].groupStart = 1;
    // Marks are only ever set: a recording that once started a group keeps
    // doing so when the files around it are rebuilt after a deletion.
    for (std::size_t i = 1; i < files.size(); ++i) {
        const VideoFileInfo& previous = files[i - 1].info;
        const std::int64_t end = previous.startTime + previous.durationSeconds;
        const std::int64_t start = files[i].info.startTime;
        const bool damaged = files[i].damaged || files[i - 1].damaged;
        // Example: a previous start of 1000 s with 60 s duration ends at 1060; a start of 1061
        // continues the group, and 1063 (past 1062) starts a new one. A damaged file on either
        // side always breaks the group.
        if (damaged || start < end - kContinuitySlackSeconds || start > end + kContinuitySlackSeconds)
            files[i].groupStart = 1;
    }
}

void CRecordingLibrary::BuildGroupRecords()
{
    RecordingGroup group;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const RecordingFile& file = files[i];
        if (file.groupStart != 0) {
            // The group in progress is pushed only when the next one starts; the last group is
            // pushed after the loop.
            if (i > 0)
                groups.push_back(group);
            group = RecordingGroup{};
            // The index equals the group's position in groups, so it is also its row in the group
            // list.
            group.index = static_cast<std::int32_t>(groups.size());
            group.firstFile = static_cast<std::int32_t>(i);
        }
        // indexInGroup is the file count before this file, so 0 for a group's first file.
        members.push_back({group.index, group.fileCount, static_cast<std::int32_t>(i),
                           static_cast<std::int64_t>(file.info.fileSize), static_cast<std::int32_t>(file.info.durationMs)});
        ++group.fileCount;
        group.totalDurationMs += file.info.durationMs;
        group.totalSize += static_cast<std::int64_t>(file.info.fileSize);
        group.lockFlags = static_cast<std::uint8_t>(group.lockFlags | file.lockFlags);
    }
    if (!files.empty())
        groups.push_back(group);
}

void CRecordingLibrary::FillLists()
{
    if (views.groupList) {
        for (const RecordingGroup& group : groups) {
            // A group row takes its resolution and start time from its first file.
            const VideoFileInfo& first = files[static_cast<std::size_t>(group.firstFile)].info;
            views.groupList->AddGroupRow(group.index, ResolutionName(first.width, first.height),
                                         static_cast<std::uint64_t>(group.totalDurationMs),
                                         static_cast<std::uint64_t>(group.totalSize), group.lockFlags, first.startTime);
        }
    }
    if (views.fileList) {
        for (const GroupMember& member : members) {
            const RecordingFile& file = files[static_cast<std::size_t>(member.file)];
            // A damaged file gets a row with no duration or start time.
            if (file.damaged) {
                views.fileList->AddDamagedFileRow(member.group, member.indexInGroup, file.root + file.subfolder,
                                                  file.name, static_cast<std::uint64_t>(member.fileSize),
                                                  file.lockFlags);
                continue;
            }
            views.fileList->AddFileRow(member.group, member.indexInGroup, file.root + file.subfolder, file.name,
                                       static_cast<std::uint32_t>(member.durationMs),
                                       static_cast<std::uint64_t>(member.fileSize), file.lockFlags, file.info.startTime);
        }
    }
}

// The groups read as checked by RefreshChecked, on rows added since.
void CRecordingLibrary::CheckCheckedRows()
{
    if (!views.groupList)
        return;
    for (const RecordingGroup& group : groups)
        if (group.checked)
            views.groupList->SetChecked(group.index, true);
}

void CRecordingLibrary::ClearLists()
{
    if (views.groupList)
        views.groupList->DeleteAllRows();
    if (views.fileList)
        views.fileList->DeleteAllRows();
}

int CRecordingLibrary::SelectFile(int index)
{
    // Bounded by members, which BuildGroups makes as long as files.
    if (index < 0 || static_cast<std::size_t>(index) >= members.size())
        return 0;
    ClearCurrentHighlights();
    currentFile = index;
    GroupOfFile();
    HighlightCurrentRows(true);
    return 1;
}

int CRecordingLibrary::SelectGroup(int index)
{
    if (!IsGroupIndex(index))
        return 0;
    ClearCurrentHighlights();
    currentGroup = index;
    currentFile = groups[static_cast<std::size_t>(index)].firstFile;
    // The group is set directly, so GroupOfFile is not needed here; unlike SelectFile, nothing is
    // scrolled into view.
    HighlightCurrentRows(false);
    return 1;
}

int CRecordingLibrary::GroupOfFile()
{
    currentGroup = -1;
    if (currentFile != -1) {
        for (const RecordingGroup& group : groups) {
            // Groups lie in file order and cover contiguous ranges, so the first group whose end
            // passes the file holds it. With groups covering files 0–2 and 3–4, file 4 fails 4<3
            // and passes 4<5, giving group 1. A file past every group leaves -1.
            if (currentFile < group.firstFile + group.fileCount) {
                currentGroup = group.index;
                break;
            }
        }
    }
    return currentGroup;
}

void CRecordingLibrary::ClearCurrentHighlights()
{
    // After a deletion the current indexes may name rows that are gone.
    if (views.groupList && IsGroupIndex(currentGroup))
        views.groupList->SetHighlight(currentGroup, false);
    if (views.fileList && IsFileIndex(currentFile))
        views.fileList->SetHighlight(currentFile, false);
}

void CRecordingLibrary::HighlightCurrentRows(bool scrollIntoView)
{
    if (views.groupList && IsGroupIndex(currentGroup)) {
        views.groupList->SetHighlight(currentGroup, true);
        if (scrollIntoView)
            views.groupList->EnsureVisible(currentGroup);
    }
    if (views.fileList && IsFileIndex(currentFile)) {
        views.fileList->SetHighlight(currentFile, true);
        if (scrollIntoView)
            views.fileList->EnsureVisible(currentFile);
    }
}
