/*
 * Lists one library group's files as export recordings. Each entry has the normalised front path,
 * the partner's path when PartnerOf finds one and an empty rear path otherwise, and the file's
 * parsed info. A group index outside the list gives an empty vector.
 */
#include "export/GroupRecordings.h"

#include "library/CRecordingLibrary.h"
#include "library/RecordingPartner.h"

std::vector<ExportRecording> GroupRecordings(const CRecordingLibrary& library, int group)
{
    std::vector<ExportRecording> recordings;
    if (group < 0 || static_cast<std::size_t>(group) >= library.Groups().size())
        return recordings;
    const RecordingGroup& g = library.Groups()[static_cast<std::size_t>(group)];
    for (int i = g.firstFile; i < g.firstFile + g.fileCount; ++i) {
        const RecordingFile& file = library.Files()[static_cast<std::size_t>(i)];
        const auto partner = PartnerOf(file);
        recordings.push_back({std::filesystem::path(file.FullPath()).lexically_normal(),
                              partner ? std::filesystem::path(partner->path) : std::filesystem::path(), file.info});
    }
    return recordings;
}
