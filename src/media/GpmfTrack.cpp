/*
 * Reads a track's MOV sample tables to tell whether it carries GPMF ("gpmd") data and to list each
 * sample's file offset, size, start time and duration. Boxes are found by descending from the
 * track with FindChildBox. The size, chunk offset, sample-to-chunk and time-to-sample tables are
 * read as raw bytes bounded by the caller's sample cap. They are then walked together chunk by
 * chunk, while SampleClock turns tick deltas into milliseconds using the media header's timescale.
 */
#include "media/GpmfTrack.h"

#include "media/LittleEndian.h"
#include "media/RecordingReader.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Descends from `parent` through the first child of each type.
bool FindPath(RecordingReader& file, const BoxHeader& parent, std::initializer_list<const char*> path, BoxHeader& found)
{
    // Each step searches only the payload of the box the previous step found; a type missing at
    // any depth fails the whole path.
    BoxHeader level = parent;
    for (const char* type : path) {
        char t[5];
        // Copies four characters and the terminator, so each path entry must be exactly four
        // characters long.
        std::memcpy(t, type, 5);
        if (!FindChildBox(file, level.payloadStart, level.payloadSize, t, level))
            return false;
    }
    found = level;
    return true;
}

bool FindChild(RecordingReader& file, const BoxHeader& parent, const char (&type)[5], BoxHeader& found)
{
    return FindChildBox(file, parent.payloadStart, parent.payloadSize, type, found);
}

// A full box's table: version and flags, the entry count, then the entries.
// Reads at most `maxEntries` entries of `entrySize` bytes (fewer when the
// box is shorter than its count claims).
bool ReadTable(RecordingReader& file, const BoxHeader& box, std::size_t headerSize, std::size_t entrySize,
               std::size_t maxEntries, std::vector<std::uint8_t>& entries, std::uint8_t* header)
{
    if (box.payloadSize < headerSize || !file.ReadExact(box.payloadStart, header, headerSize))
        return false;
    // The entry count is always the header's last four bytes; in stsz's 12-byte header it follows
    // the common sample size.
    const std::uint64_t count = ReadU32BE(header + headerSize - 4);
    const std::uint64_t fits = (box.payloadSize - headerSize) / entrySize;
    // A count of 1000 in a box with room for 500 entries, under a cap of 300, reads 300 entries.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>({count, fits, maxEntries}));
    entries.resize(n * entrySize);
    return file.ReadExact(box.payloadStart + headerSize, entries.data(), entries.size());
}

std::uint64_t Timescale(RecordingReader& file, const BoxHeader& mdia)
{
    BoxHeader mdhd;
    std::uint8_t b[24] = {};
    if (!FindChild(file, mdia, "mdhd", mdhd))
        return 0;
    // The version byte picks the layout: version 1 has 64-bit creation and modification times,
    // which moves the timescale from byte 12 to byte 20. A short read leaves zeros and gives 0.
    const std::size_t got = file.ReadAt(mdhd.payloadStart, b, static_cast<std::size_t>(std::min<std::uint64_t>(mdhd.payloadSize, sizeof b)));
    if (b[0] == 1 && got >= 24)
        return ReadU32BE(b + 20);
    if (b[0] == 0 && got >= 16)
        return ReadU32BE(b + 12);
    return 0;
}

std::int64_t TicksToMs(std::uint64_t ticks, std::uint64_t timescale)
{
    // Split so that no product overflows.
    const std::uint64_t ms = ticks / timescale * 1000 + ticks % timescale * 1000 / timescale;
    return static_cast<std::int64_t>(std::min<std::uint64_t>(ms, INT64_MAX));
}

// Tables are kept as raw big-endian entries: 4 bytes for sizes, offsetSize for chunk offsets, 12
// for chunk runs and 8 for durations.
struct SampleTables {
    std::uint32_t commonSize = 0;  // every sample's size when not 0
    std::vector<std::uint8_t> sizes;
    std::vector<std::uint8_t> chunkOffsets;
    std::size_t offsetSize = 4;
    std::vector<std::uint8_t> chunkRuns;
    std::vector<std::uint8_t> durations;
    std::size_t sampleCount = 0;
};

bool ReadTables(RecordingReader& file, const BoxHeader& stbl, std::size_t maxSamples, SampleTables& t)
{
    BoxHeader stsz, stco, stsc, stts;
    std::uint8_t header[12];
    if (!FindChild(file, stbl, "stsz", stsz) || !FindChild(file, stbl, "stsc", stsc))
        return false;
    if (!ReadTable(file, stsz, 12, 4, maxSamples, t.sizes, header))
        return false;
    t.commonSize = ReadU32BE(header + 4);
    t.sampleCount = static_cast<std::size_t>(std::min<std::uint64_t>(ReadU32BE(header + 8), maxSamples));
    // Without a common size, the count is the number of entries actually read, which may be fewer
    // than the header claims. This bounds the later indexing into sizes.
    if (t.commonSize == 0)
        t.sampleCount = t.sizes.size() / 4;
    // co64 is preferred when both are present, since it holds 64-bit offsets.
    if (FindChild(file, stbl, "co64", stco))
        t.offsetSize = 8;
    else if (!FindChild(file, stbl, "stco", stco))
        return false;
    // No track has more chunks than samples worth reading.
    return ReadTable(file, stco, 8, t.offsetSize, t.sampleCount, t.chunkOffsets, header) &&
           ReadTable(file, stsc, 8, 12, t.sampleCount, t.chunkRuns, header) &&
           (!FindChild(file, stbl, "stts", stts) || ReadTable(file, stts, 8, 8, t.sampleCount, t.durations, header));
}

// Walks the time-to-sample runs one sample at a time.
class SampleClock {
public:
    SampleClock(const std::vector<std::uint8_t>& runs, std::uint64_t timescale) : runs_(runs), timescale_(timescale) {}

    // The start and duration of the next sample; a sample past the table's
    // runs lasts as long as the last one.
    void Next(std::int64_t& startMs, std::int64_t& durationMs)
    {
        // Runs with a zero count are skipped. Once the runs are used up, delta_ keeps the last
        // run's value, so later samples repeat its duration.
        while (left_ == 0 && run_ + 8 <= runs_.size()) {
            left_ = ReadU32BE(runs_.data() + run_);
            delta_ = ReadU32BE(runs_.data() + run_ + 4);
            run_ += 8;
        }
        if (left_ > 0)
            --left_;
        startMs = TicksToMs(ticks_, timescale_);
        // Saturates rather than wrapping, so start times never go backwards.
        ticks_ = ticks_ > UINT64_MAX - delta_ ? UINT64_MAX : ticks_ + delta_;
        durationMs = TicksToMs(ticks_, timescale_) - startMs;
    }

private:
    // The clock holds a reference, so the table must outlive it.
    const std::vector<std::uint8_t>& runs_;
    std::uint64_t timescale_;
    std::size_t run_ = 0;
    std::uint64_t left_ = 0;
    std::uint64_t delta_ = 0;
    std::uint64_t ticks_ = 0;
};

} // namespace

bool IsGpmfTrack(RecordingReader& file, const BoxHeader& trak)
{
    BoxHeader stsd;
    std::uint8_t head[16];
    // The stsd payload holds version and flags, the entry count, then the first entry's size and
    // its four-character format. A track qualifies only when the count is non-zero and the first
    // format is "gpmd".
    return FindPath(file, trak, {"mdia", "minf", "stbl", "stsd"}, stsd) && stsd.payloadSize >= sizeof head &&
           file.ReadExact(stsd.payloadStart, head, sizeof head) && ReadU32BE(head + 4) != 0 &&
           std::memcmp(head + 12, "gpmd", 4) == 0;
}

bool ReadTrackSamples(RecordingReader& file, const BoxHeader& trak, std::size_t maxSamples,
                      std::vector<TrackSample>& out)
{
    out.clear();
    BoxHeader mdia, stbl;
    if (!FindChild(file, trak, "mdia", mdia) || !FindPath(file, mdia, {"minf", "stbl"}, stbl))
        return false;
    const std::uint64_t timescale = Timescale(file, mdia);
    SampleTables t;
    if (timescale == 0 || !ReadTables(file, stbl, maxSamples, t))
        return false;

    SampleClock clock(t.durations, timescale);
    const std::size_t chunks = t.chunkOffsets.size() / t.offsetSize;
    const std::size_t runs = t.chunkRuns.size() / 12;
    std::size_t run = 0;
    std::size_t sample = 0;
    for (std::size_t chunk = 0; chunk < chunks && sample < t.sampleCount; ++chunk) {
        // Runs name their first chunk counting from 1, in increasing order.
        while (run + 1 < runs && ReadU32BE(t.chunkRuns.data() + (run + 1) * 12) <= chunk + 1)
            ++run;
        // Chunks that come before the first run's starting chunk belong to no run and contribute
        // no samples.
        if (runs == 0 || ReadU32BE(t.chunkRuns.data() + run * 12) > chunk + 1)
            continue;
        const std::uint32_t perChunk = ReadU32BE(t.chunkRuns.data() + run * 12 + 4);
        const std::uint8_t* entry = t.chunkOffsets.data() + chunk * t.offsetSize;
        std::uint64_t offset = t.offsetSize == 8 ? ReadU64BE(entry) : ReadU32BE(entry);
        for (std::uint32_t i = 0; i < perChunk && sample < t.sampleCount; ++i, ++sample) {
            TrackSample s;
            s.offset = offset;
            s.size = t.commonSize != 0 ? t.commonSize : ReadU32BE(t.sizes.data() + sample * 4);
            clock.Next(s.startMs, s.durationMs);
            offset = PositionWithin(offset, s.size, UINT64_MAX);
            // A sample outside the file is dropped, but it still advances the clock and the sample
            // count, so later samples keep their times.
            if (s.offset <= file.Length() && s.size <= file.Length() - s.offset)
                out.push_back(s);
        }
    }
    // Readable tables count as success even when they list no sample inside the file.
    return true;
}
