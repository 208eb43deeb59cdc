/*
 * Holds the table of tavrel-cli's nine commands: each row pairs a name, the argument synopsis, the
 * one-line summary and the longer help text with the function that runs the command. The strings
 * are literals and the array is static, so every const char* field and the returned span stay
 * valid for the whole run of the program.
 */
#include "cli/Commands.h"

// Returns a view over the static array, in the order written here: probe first, export last.
std::span<const CliCommand> Commands()
{
    // Each non-empty details text ends in a newline; scan's empty string shows that the field may
    // be blank.
    static constexpr CliCommand kCommands[] = {
        {"probe", "FILE...", "container facts of each recording, one JSON object a line",
         "A folder, or a file that is no camera recording, is reported on standard error\n"
         "and counts as an input that could not be read.\n",
         ProbeCommand},
        {"track", "FILE [--json]", "the decoded GPS records and G-sensor samples",
         "CSV by default: the GPS records, then the G-sensor samples, each with a header line.\n", TrackCommand},
        {"scan", "PATH [--json]", "the groups and recordings of a folder or file, as the lists show them", "",
         ScanCommand},
        {"kml", "FILE [-o OUT]", "the GPS track as KML (default: the KML folder); prints the path",
         "Without -o the file goes to ZEL/KML in the documents folder. OUT may be a file,\n"
         "a folder (the usual name is used there) or - for standard output.\n",
         KmlCommand},
        {"gpx", "FILE [-o OUT]", "the GPS track as GPX 1.1 (default: standard output)",
         "OUT may be a file, a folder (the usual name is used there) or - for standard output.\n", GpxCommand},
        {"save", "[--locked] [--overwrite] SOURCE TARGET", "copy the recordings of a card or folder below TARGET",
         "Every recording below SOURCE (with --locked only the groups with a G or M lock)\n"
         "is copied below TARGET with its sub-folders and its second camera's partner;\n"
         "damaged recordings too, named on standard error. Each copy lands whole or not\n"
         "at all. A file at TARGET is kept only when it holds the same bytes; a different\n"
         "one is replaced with --overwrite, else the copy takes a free name beside it\n"
         "(FILE0001-1.MOV). Kept and renamed files are listed, the ones that could not be\n"
         "copied go to standard error with the reason.\n",
         SaveCommand},
        {"near", "LAT LON PATH [--radius M] [--json]",
         "the recordings that passed within M metres (default 50) of a place",
         "LAT and LON are decimal degrees (WGS-84). Each pass is listed with the time it came\n"
         "closest and its distance, sorted by time.\n",
         NearCommand},
        {"events", "PATH [--json]", "harsh braking, acceleration, cornering, bumps and impacts of each recording",
         "Thresholds in g come from the [EVENTS] section of Zel.ini (BRAKING_G, ACCELERATION_G,\n"
         "CORNERING_G, BUMP_G, IMPACT_G); 0 turns a kind off. The same section says which\n"
         "sensor axis runs across the car, along it and upwards (see tavrel(1)).\n",
         EventsCommand},
        {"export", "PATH --from T --to T [--event N] [--compose pip|side] [-o DIR]",
         "a clip of both cameras with its track and a checksum manifest",
         "T is seconds from the start of the group, or the recordings' clock time HH:MM:SS.\n"
         "PATH is a card, a folder (its first group) or a recording (its group). --event N\n"
         "takes 20 s before to 40 s after the group's Nth G-force event instead.\n"
         "Written: one file per camera with the streams copied, or with --compose one H.264\n"
         "file of the rear picture inside the front one (pip) or beside it (side) instead\n"
         "(--lossless: both), and always the track as GPX and CSV and a manifest for\n"
         "sha256sum -c.\n"
         "DIR defaults to Tavrel/DATE_TIME in the videos folder. An existing file is never\n"
         "replaced without --overwrite; Ctrl-C or a failure removes every partial output.\n",
         ExportCommand},
    };
    // The array converts implicitly to a std::span<const CliCommand> of length nine.
    return kCommands;
}
