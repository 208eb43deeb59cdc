#pragma once

#include "media/BoxHeader.h"

#include <cstdint>
#include <vector>

class RecordingReader;

// One sample of a MOV track: where its bytes lie and when it plays.
struct TrackSample {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
    std::int64_t startMs = 0;
    std::int64_t durationMs = 0;
};

// True when the "trak" whose payload is `trak` describes its samples as
// "gpmd" (GPMF telemetry). Reads only the boxes down to the sample
// description, which lie at the start of the track.
bool IsGpmfTrack(RecordingReader& file, const BoxHeader& trak);

// The samples of the track, in order, from its sample tables (sizes,
// chunk offsets, samples per chunk and durations). At most `maxSamples` are
// listed: a table claiming more is read only that far. Samples that do not
// lie wholly inside the file are left out. False when the tables are
// missing or unreadable.
bool ReadTrackSamples(RecordingReader& file, const BoxHeader& trak, std::size_t maxSamples,
                      std::vector<TrackSample>& out);
