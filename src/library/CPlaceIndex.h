#pragma once

#include "media/RecordingFile.h"
#include "media/Telemetry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One GPS fix of a recording as the index keeps it: the position in 1e-7
// degrees (about a centimetre, twelve bytes a fix instead of a decoded
// fix's fifty-odd) and its playing time in the recording (49 days fit).
struct PlaceFix {
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
    std::uint32_t ms = 0;

    double LatitudeDegrees() const { return latitude * 1e-7; }
    double LongitudeDegrees() const { return longitude * 1e-7; }
};

// One pass of a recording near a place: the fix of the pass that came
// closest, when it was recorded and how far from the place it was.
struct PlaceHit {
    int file = 0;                // index in the file list the index was built from
    std::int64_t ms = 0;         // playing time of the fix in its recording
    std::int64_t startTime = 0;  // the recording's start, seconds since 1970
    double distanceM = 0;
    double latitude = 0;         // the fix's position, decimal degrees
    double longitude = 0;

    // When the fix was made, in milliseconds since 1970, for sorting by time.
    std::int64_t TimeMs() const { return startTime * 1000 + ms; }
};

// The fixes on the route of every recording of a card, read once from
// their telemetry, so that "where was I" and "what passed here" need no
// file access. Records without a fix, and fixes the reading judged
// untrustworthy, are left out.
class CPlaceIndex {
public:
    // A fix gap longer than this splits a pass: the car may have left the
    // place and come back while the receiver saw nothing.
    static constexpr double kMaxPassGapSeconds = 10.0;

    // Reads the telemetry of every file; the file indexes of the hits are
    // positions in `files`. A file that cannot be read has no fixes.
    void Build(const std::vector<RecordingFile>& files);
    // Adds the next recording from its fixes.
    void Add(std::span<const GpsFix> fixes, std::int64_t startTime);
    void Clear();

    std::size_t FixCount() const { return fixes.size(); }
    // The fixes of one recording in time order; empty for an unknown file.
    std::span<const PlaceFix> Fixes(int file) const;

    // Every pass within radiusM metres of the point, one hit per pass, sorted
    // by the time of the hit (then by file). A pass is a run of fixes inside
    // the radius that no two fixes outside it in a row and no long gap
    // interrupts, so a car that drove by twice gives two hits and a single
    // stray fix splits nothing. A pass that goes on in the next recording is
    // one hit, in the recording where it came nearest.
    std::vector<PlaceHit> Near(double latitude, double longitude, double radiusM) const;
    // The same restricted to the files first .. first + count - 1.
    std::vector<PlaceHit> Near(double latitude, double longitude, double radiusM, int first, int count) const;

private:
    struct Recording {
        std::size_t begin = 0;  // range in fixes
        std::size_t end = 0;
        std::int64_t startTime = 0;
        std::int32_t minLatitude = 0;
        std::int32_t maxLatitude = 0;
    };

    // A pass through one recording, and whether it was under way at the
    // recording's first fix and still at its last, where it may go on in the
    // next recording.
    struct Pass {
        PlaceHit hit;
        bool fromFirstFix = false;
        bool toLastFix = false;
    };

    static std::int64_t FixTimeMs(const Recording& r, const PlaceFix& f) { return r.startTime * 1000 + f.ms; }
    // Whether recording `next` follows `file` without a gap that splits a pass.
    bool Continues(int file, int next) const;
    void SearchRecording(int file, double latitude, double longitude, double radiusM,
                         std::vector<Pass>& passes) const;

    std::vector<Recording> recordings;
    std::vector<PlaceFix> fixes;
};
