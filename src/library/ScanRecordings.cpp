#include "library/ScanRecordings.h"

#include "library/RecordingNameRule.h"
#include "media/ParserForName.h"

bool ParseRecording(RecordingFile& file, const std::string& path, FileStatus* status)
{
    auto parser = ParserForName(file.name);
    parser->SetInfoTarget(&file.info);
    parser->SetStatusTarget(status);
    return parser->Parse(path) == 0;
}

ScanResult ScanRecordings(const std::string& folder, std::stop_token stop,
                          const std::function<void(int examined)>& examined)
{
    ScanResult result;
    int count = 0;
    result.outcome = WalkFolder(folder, [&](const WalkEntry& entry) {
        if (entry.isFolder)
            return;
        if (PassesRecordingNameRule(entry.name)) {
            RecordingFile file;
            file.lockFlags = RecordingLockFlags(entry.name, entry.data.readOnly);
            file.name = entry.name;
            file.root = entry.root;
            file.subfolder = entry.relativePath;
            if (ParseRecording(file, file.FullPath()))
                result.files.push_back(std::move(file));
        }
        if (examined)
            examined(count);
        ++count;
    }, stop);
    return result;
}
