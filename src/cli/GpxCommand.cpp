/*
 * Writes one recording's GPS track as GPX through WriteTrack, into OUT, into an OUT folder under
 * the usual name, or to standard output.
 */
#include "cli/Commands.h"

#include "cli/TrackExport.h"
#include "library/CRecordingLibrary.h"
#include "library/GpxDocument.h"
#include "library/TrackFileName.h"

int GpxCommand(const Arguments& args)
{
    const auto request = ParseTrackExportArguments(args, "tavrel-cli gpx FILE [-o OUT]");
    if (!request)
        return kExitUsage;
    CRecordingLibrary library;
    if (const int status = OpenRecording(library, request->file); status != kExitOk)
        return status;
    const RecordingFile& file = library.Files()[0];
    // An empty OUT is mapped to "-", so GPX goes to standard output by default, unlike KML.
    return WriteTrack(request->out.empty() ? kStandardOutput : request->out, TrackFileName(file, ".GPX"),
                      [&](const TextSink& sink) { WriteGpxDocument(file, library.CurrentTelemetry().fixes, sink); });
}
