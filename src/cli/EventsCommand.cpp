/*
 * Implements the events command. It loads a card, folder or recording into a library, reads the
 * G-force thresholds and sensor axes from the program's settings file, and finds each recording's
 * events with RecordingGForceEvents. The results go into perFile, indexed like library.Files(),
 * and the printers walk both lists side by side to name each event's file. The output is either a
 * tab-separated table or one JSON object holding the thresholds used and an events array per
 * recording.
 */
#include "cli/Commands.h"

#include "cli/Json.h"
#include "cli/LoadSource.h"
#include "cli/PathArgument.h"
#include "library/CRecordingLibrary.h"
#include "library/GForceAxisSettings.h"
#include "library/GForceThresholdSettings.h"
#include "library/RecordingGForceEvents.h"
#include "library/TimeText.h"
#include "settings/CIniFile.h"
#include "settings/CIniSettings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The event's wall-clock time is the recording's start in seconds plus the event offset cut to
// whole seconds, so an event at 65 499 ms after a 10:00:00 start prints as 10:01:05.
std::string EventTime(const RecordingFile& file, const GForceEvent& e)
{
    return LocalTimeText(file.info.startTime + e.ms / 1000, "%Y-%m-%d %H:%M:%S");
}

void PrintText(const CRecordingLibrary& library, const std::vector<std::vector<PlacedGForceEvent>>& perFile)
{
    std::printf("Time\tOffset s\tKind\tPeak G\tLatitude\tLongitude\tFile\n");
    for (std::size_t f = 0; f < perFile.size(); ++f) {
        // perFile was filled in library order, so index f names the same recording in both lists.
        const RecordingFile& file = library.Files()[f];
        for (const PlacedGForceEvent& p : perFile[f]) {
            std::string where = "\t";
            // Without a position the single tab leaves both coordinate columns empty, and each row
            // keeps seven columns.
            if (p.position)
                where = JsonNumber(p.position->latitude) + "\t" + JsonNumber(p.position->longitude);
            // The offset prints in seconds with millisecond precision, and the peak always carries
            // a sign, such as -0.52.
            std::printf("%s\t%.3f\t%s\t%+.2f\t%s\t%s\n", EventTime(file, p.event).c_str(),
                        static_cast<double>(p.event.ms) / 1000, std::string(GForceEventName(p.event.kind)).c_str(),
                        p.event.peakG, where.c_str(), PrintedPath(file).c_str());
        }
    }
}

// The latitude and longitude members appear only when the event has a position, so a reader must
// treat them as optional.
std::string EventJson(const RecordingFile& file, const PlacedGForceEvent& p)
{
    std::string out = "{\"ms\":" + std::to_string(p.event.ms) + ",\"time\":" + JsonString(EventTime(file, p.event)) +
                      ",\"kind\":" + JsonString(std::string(GForceEventName(p.event.kind))) +
                      ",\"peakG\":" + JsonNumber(p.event.peakG, 3) +
                      ",\"durationMs\":" + std::to_string(p.event.durationMs);
    if (p.position)
        out += ",\"latitude\":" + JsonNumber(p.position->latitude) + ",\"longitude\":" +
               JsonNumber(p.position->longitude);
    return out + "}";
}

void PrintJson(const CRecordingLibrary& library, const std::vector<std::vector<PlacedGForceEvent>>& perFile,
               const GForceThresholds& t)
{
    // The thresholds come first so the reader knows which limits produced the list; each is
    // rounded to two decimals, and a non-finite value prints as null.
    std::printf("{\"thresholds\":{\"brakingG\":%s,\"accelerationG\":%s,\"corneringG\":%s,\"bumpG\":%s,"
                "\"impactG\":%s},\"recordings\":[",
                JsonNumber(t.brakingG, 2).c_str(), JsonNumber(t.accelerationG, 2).c_str(),
                JsonNumber(t.corneringG, 2).c_str(), JsonNumber(t.bumpG, 2).c_str(), JsonNumber(t.impactG, 2).c_str());
    for (std::size_t f = 0; f < perFile.size(); ++f) {
        const RecordingFile& file = library.Files()[f];
        // A recording without events still gets an entry with an empty events array; every entry
        // but the first is preceded by a comma.
        std::printf("%s{\"file\":%s,\"name\":%s,\"events\":[", f ? "," : "",
                    JsonString(PrintedPath(file)).c_str(), JsonString(file.name).c_str());
        for (std::size_t i = 0; i < perFile[f].size(); ++i)
            std::printf("%s%s", i ? "," : "", EventJson(file, perFile[f][i]).c_str());
        std::printf("]}");
    }
    std::printf("]}\n");
}

} // namespace

// Returns kExitUsage for bad arguments or a missing path, otherwise LoadSource's status. A damaged
// recording therefore makes the result kExitFailed while the events of the others are still
// printed.
int EventsCommand(const Arguments& args)
{
    const std::optional<PathArgument> parsed = ParsePathArgument(args);
    if (!parsed) {
        std::fputs("usage: tavrel-cli events PATH [--json]\n", stderr);
        return kExitUsage;
    }
    CRecordingLibrary library;
    library.Attach({});
    const int loaded = LoadSource(library, parsed->path);
    // Only a missing path stops here; on kExitFailed the readable recordings are still reported.
    if (loaded == kExitUsage)
        return loaded;
    // The same thresholds as the player's, from its settings file, which is
    // only read: a missing one leaves no folder behind.
    const CIniFile ini(CIniSettings::ProgramFilePath());
    // Per the command's help, a threshold of 0 turns that event kind off.
    const GForceThresholds thresholds = ReadGForceThresholds(ini);
    const GForceAxes axes = ReadGForceAxes(ini);
    std::vector<std::vector<PlacedGForceEvent>> perFile;
    for (const RecordingFile& file : library.Files())
        perFile.push_back(RecordingGForceEvents(file, thresholds, axes));
    parsed->json ? PrintJson(library, perFile, thresholds) : PrintText(library, perFile);
    return loaded;
}
