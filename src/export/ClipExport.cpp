#include "export/ClipExport.h"

ExportResult RunClipExport(const ExportRequest&, const ExportProgress&, std::stop_token)
{
    ExportResult result;
    result.error = "clip export is not built yet";
    return result;
}

std::vector<std::filesystem::path> PlannedOutputs(const ExportRequest&)
{
    return {};
}
