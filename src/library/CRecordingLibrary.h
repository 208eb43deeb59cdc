#pragma once

#include "library/LibraryViews.h"
#include "library/MapRoute.h"
#include "library/RecordingPartner.h"
#include "media/GroupMember.h"
#include "media/RecordingFile.h"
#include "media/RecordingGroup.h"
#include "media/Telemetry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The recordings of the chosen source: the files sorted by start time, their
// groups of continuous recording, the current file and group, and the
// telemetry of the current file. The file index is the row of the file list
// and the group index the row of the group list. Operations return 1 when
// done and 0 when there was nothing to do or the request was refused.
class CRecordingLibrary {
public:
    // Wires the library to the views (any may be null) and empties it.
    void Attach(const LibraryViews& views);
    // Empties the library and both lists, and clears the curves.
    void Reset();
    // Loads a folder, scanned recursively for names that pass the recording
    // name rule, or, when fileName is not empty, that one file of the folder.
    // 0 when the folder or file does not exist; 1 otherwise, even when
    // nothing in it was a recording.
    int Load(const std::string& folder, const std::string& fileName);
    // Replaces the content, as Load does, with the recordings of a folder
    // scan made elsewhere (ScanRecordings), so that a window can scan on
    // another thread and keep its card until the scan is done.
    void Adopt(std::vector<RecordingFile> scanned);
    // Leaves everything below `folder` out of the folder scans that follow:
    // an archive kept on the card it archives is no part of the card.
    void SkipFolder(const std::string& folder);

    // Marks where groups start, rebuilds groups and members and fills the lists.
    void BuildGroups();
    // Adds a row per group and per file to the lists, which the caller has emptied.
    void FillLists();
    // Makes a file current, highlighting it and its group and scrolling both into view.
    int SelectFile(int index);
    // Makes a group and its first file current and highlights them.
    int SelectGroup(int index);
    // The group of the current file, or -1; also made the current group.
    int GroupOfFile();

    // Makes a file current and loads its telemetry: the curves get its
    // G-sensor samples and the map its whole route. 0 when the index is out
    // of range or the file cannot be opened, or its telemetry cannot be read
    // (nothing is shown then).
    int OpenTelemetry(int index);
    // Moves curve cursor, compass, speed and map marker to a playing time.
    // 1 when the time has a GPS fix on the route (the GPS indicator shows a
    // fix), else 0.
    int UpdateTelemetry(std::int64_t ms, bool curveShown, bool mapShown);
    // Redraws the driven route up to a playing time, after a seek.
    int DrawDrivenRoute(std::int64_t ms);
    // The full path of a file; empty for an index outside the list.
    std::string FilePath(int index) const;
    std::string CurrentFilePath() const;
    // The picture size of the current file; either output may be null.
    int CurrentPictureSize(int* width, int* height);

    // Reads the check boxes of the group list; 1 when any group is checked.
    int RefreshChecked();
    // Deletes the recordings of the checked groups, read-only ones included.
    int DeleteChecked();
    // Removes both locks from the recordings of the checked groups.
    int UnlockChecked();
    // Copies the recordings of the checked groups below targetFolder,
    // keeping their sub-folders, asking before it replaces a file and
    // reporting the files it could not copy.
    int SaveCheckedAs(const std::string& targetFolder);

    // Writes the GPS track of the current file as KML into exportFolder and
    // sets kmlPath to the file's path. 0 when there is no current file, no
    // export folder, or the file cannot be written.
    int ExportKml(const std::string& exportFolder, std::string& kmlPath);

    const std::vector<RecordingFile>& Files() const { return files; }
    const std::vector<RecordingGroup>& Groups() const { return groups; }
    const std::vector<GroupMember>& Members() const { return members; }
    int CurrentFile() const { return currentFile; }
    int CurrentGroup() const { return currentGroup; }
    // The telemetry loaded by OpenTelemetry.
    const Telemetry& CurrentTelemetry() const { return telemetry; }
    double GpsRatePerSecond() const { return gpsRatePerSecond; }

private:
    // The outcome of the last UpdateTelemetry, so that the many time reports
    // within one GPS fix cost nothing.
    struct ShownRecord {
        std::int64_t index = -1;
        bool mapShown = false;
        int result = 0;
    };

    bool IsFileIndex(int index) const { return index >= 0 && static_cast<std::size_t>(index) < files.size(); }
    bool IsGroupIndex(int index) const { return index >= 0 && static_cast<std::size_t>(index) < groups.size(); }

    // Load
    bool ScanFolder(const std::string& folder);
    bool AddSingleFile(const std::string& folder, const std::string& fileName);
    void GroupFiles();
    void SortByStartTime();

    // Groups
    void MarkGroupStarts();
    void BuildGroupRecords();
    void ClearLists();
    void ClearCurrentHighlights();
    void HighlightCurrentRows(bool scrollIntoView);
    void CheckCheckedRows();

    // Telemetry
    void ShowGSensorSamples();
    void DrawPlannedRoute();
    // The fix shown at a playing time; -1 before the track, the fix count after it.
    std::int64_t GpsRecordAt(std::int64_t ms) const;
    int ShowGpsRecord(std::int64_t index, bool mapShown);
    void ShowNoGpsFix();
    void CloseTelemetry();

    // File operations
    // What an unlock could not do, one path a line.
    struct UnlockFailures {
        std::string stillReadOnly;
        std::string partnerNotRenamed;
        std::string sideFileNotRenamed;
    };
    std::optional<RecordingPartner> CarriedPartner(const RecordingFile& file) const;
    bool DeleteRecording(const RecordingFile& file);
    void UnlockRecording(RecordingFile& file, UnlockFailures& failures);
    bool CopyAsking(const std::string& source, const std::string& target);
    void ReportFailedFiles(unsigned messageId, const std::string& paths);
    void FollowCurrentFile(const std::string& path);

    std::filesystem::path skippedFolder;  // canonical; empty for none
    std::vector<RecordingFile> files;
    std::vector<RecordingGroup> groups;
    std::vector<GroupMember> members;
    LibraryViews views;
    Telemetry telemetry;
    // The fixes of the route the map draws, at most a screen's worth.
    std::vector<RoutePoint> route;
    double gpsRatePerSecond = 1.0;
    int currentFile = -1;
    int currentGroup = -1;
    ShownRecord shown;
};
