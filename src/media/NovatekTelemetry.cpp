#include "media/NovatekTelemetry.h"

#include "media/BoxHeader.h"
#include "media/LittleEndian.h"
#include "media/NovatekBlock.h"
#include "media/RecordingReader.h"
#include "media/TelemetryPayload.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

// The cameras start their blocks on absolute 32 KiB boundaries of the file.
constexpr std::uint64_t kBlockAlignment = 32 * 1024;
// Where no index lists the blocks, the first one lies within the first
// 2 MiB of "mdat" in every recording seen; a file without one pays at most
// this many 4 KiB reads before it is called a file without telemetry.
constexpr std::uint64_t kSniffSearchBytes = 2 * 1024 * 1024;

// "moov/gps ": version and flags, an entry count, then per block its
// absolute offset and size, all 32-bit big-endian.
constexpr std::uint64_t kIndexHead = 8;
constexpr std::uint64_t kIndexEntrySize = 8;

struct BlockPlace {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Reads the first bytes of the block at `offset` (all of them up to
// kNovatekBlockHead). Empty when they cannot be read or are no freeGPS block.
std::vector<std::uint8_t> ReadBlockHead(RecordingReader& file, std::uint64_t offset, std::uint64_t size)
{
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kNovatekBlockHead)));
    head.resize(file.ReadAt(offset, head.data(), head.size()));
    if (!HasNovatekMagic(head))
        head.clear();
    return head;
}

// The first 32 KiB boundary at or after `offset`.
std::uint64_t AlignUp(std::uint64_t offset)
{
    return offset > UINT64_MAX - kBlockAlignment ? UINT64_MAX : (offset + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

// The first freeGPS block on a 32 KiB boundary in [from, to), or nothing.
std::optional<BlockPlace> FindBlock(RecordingReader& file, std::uint64_t from, std::uint64_t to)
{
    to = std::min(to, file.Length());
    for (std::uint64_t at = AlignUp(from); at < to && at != UINT64_MAX; at += kBlockAlignment) {
        std::array<std::uint8_t, kNovatekMagicEnd> head{};
        if (file.ReadExact(at, head.data(), head.size()) && HasNovatekMagic(head))
            return BlockPlace{at, ReadU32BE(head.data())};
    }
    return std::nullopt;
}

const BoxHeader* FindLandmark(const std::vector<BoxHeader>& boxes, const char (&type)[5])
{
    const auto it = std::find_if(boxes.begin(), boxes.end(), [&](const BoxHeader& b) { return b.Is(type); });
    return it == boxes.end() ? nullptr : &*it;
}

// The recording's start, seconds since 1970 UTC, from the time in its first block.
std::int64_t BlockStartTime(RecordingReader& file, const BlockPlace& place, NovatekBlockSource source)
{
    const std::vector<std::uint8_t> head = ReadBlockHead(file, place.offset, place.size);
    const NovatekBlockContent content = DecodeNovatekBlock(head, place.size, source);
    return content.fixes.empty() ? 0 : content.fixes.front().utcMs / 1000;
}

// The index's entries, as many as the box holds and a recording of this
// length can plausibly need.
std::vector<BlockPlace> ReadIndex(RecordingReader& file, const VideoFileInfo& info)
{
    std::vector<BlockPlace> places;
    std::array<std::uint8_t, kIndexHead> head{};
    if (info.gpsSize < kIndexHead || !file.ReadExact(info.gpsOffset, head.data(), head.size()))
        return places;
    const std::uint64_t room = (info.gpsSize - kIndexHead) / kIndexEntrySize;
    const std::uint64_t plausible = PlausiblePayloadSize(kIndexEntrySize, 0, info.durationMs) / kIndexEntrySize;
    const std::uint64_t count = std::min({std::uint64_t{ReadU32BE(head.data() + 4)}, room, plausible});
    places.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        std::array<std::uint8_t, kIndexEntrySize> entry{};
        if (!file.ReadExact(info.gpsOffset + kIndexHead + i * kIndexEntrySize, entry.data(), entry.size()))
            break;
        places.push_back({ReadU32BE(entry.data()), ReadU32BE(entry.data() + 4)});
    }
    return places;
}

// Every block on a 32 KiB boundary of "mdat": one small read per 32 KiB,
// so a search costs an eighth of the file's bytes at most.
std::vector<BlockPlace> FindBlocks(RecordingReader& file, const VideoFileInfo& info)
{
    std::vector<BlockPlace> places;
    BoxHeader mdat;
    if (!ReadBoxHeader(file, info.gpsOffset, file.Length(), mdat))
        return places;
    const std::uint64_t end = std::min(mdat.End(), file.Length());
    for (std::uint64_t from = mdat.payloadStart; const auto place = FindBlock(file, from, end);) {
        places.push_back(*place);
        from = place->offset + 1;
    }
    return places;
}

// Places the fixes in time: from the first fix's UTC when the layout dates
// its records, else by block order, one block per second as the cameras write them.
void PlaceInTime(std::vector<GpsFix>& fixes, std::vector<Acceleration>& accelerations, std::int64_t firstUtcMs,
                 std::size_t blockIndex)
{
    const std::int64_t blockMs = static_cast<std::int64_t>(blockIndex) * 1000;
    for (std::size_t k = 0; k < fixes.size(); ++k) {
        GpsFix& fix = fixes[k];
        fix.timeMs = fix.utcMs != 0 && firstUtcMs != 0
                         ? fix.utcMs - firstUtcMs
                         : blockMs + static_cast<std::int64_t>(k * 1000 / fixes.size());
    }
    const std::int64_t blockTime = fixes.empty() ? blockMs : fixes.front().timeMs;
    for (Acceleration& a : accelerations)
        a.timeMs = blockTime;
}

} // namespace

bool SniffNovatekIndex(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found)
{
    const BoxHeader* index = FindLandmark(seen.insideMoov, "gps ");
    std::array<std::uint8_t, kIndexHead + kIndexEntrySize> head{};
    if (!index || index->payloadSize < head.size() || !file.ReadExact(index->payloadStart, head.data(), head.size()))
        return false;
    const BlockPlace first{ReadU32BE(head.data() + 8), ReadU32BE(head.data() + 12)};
    if (ReadU32BE(head.data() + 4) == 0 || ReadBlockHead(file, first.offset, first.size).empty())
        return false;
    found.family = TelemetryFamily::Novatek;
    found.gpsOffset = index->payloadStart;
    found.gpsSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(index->payloadSize, UINT32_MAX));
    // The block's head is in the reader's window now: no further read.
    found.startTime = BlockStartTime(file, first, NovatekBlockSource::Listed);
    return true;
}

bool SniffNovatekBlocks(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found)
{
    const BoxHeader* mdat = FindLandmark(seen.topLevel, "mdat");
    if (!mdat)
        return false;
    const auto first = FindBlock(file, mdat->payloadStart, PositionWithin(mdat->payloadStart, kSniffSearchBytes, mdat->End()));
    if (!first)
        return false;
    found.family = TelemetryFamily::Novatek;
    found.gpsOffset = mdat->start;
    found.gpsSize = 0;
    found.startTime = BlockStartTime(file, *first, NovatekBlockSource::Found);
    return true;
}

void DecodeNovatek(const std::string& path, const VideoFileInfo& info, Telemetry& out)
{
    RecordingReader file;
    if (!file.Open(path)) {
        out.problem = TelemetryProblem::Damaged;
        return;
    }
    const bool listed = info.gpsSize != 0;
    const std::vector<BlockPlace> places = listed ? ReadIndex(file, info) : FindBlocks(file, info);
    const NovatekBlockSource source = listed ? NovatekBlockSource::Listed : NovatekBlockSource::Found;

    bool encrypted = false;
    std::optional<std::uint64_t> damagedAt;
    std::int64_t firstUtcMs = 0;
    std::unordered_set<std::uint64_t> decoded;  // an index may list a block twice
    std::size_t blockIndex = 0;
    for (const BlockPlace& place : places) {
        if (!decoded.insert(place.offset).second)
            continue;
        // A block that claims to reach past the end of the file is not read.
        const std::vector<std::uint8_t> head = place.offset < file.Length() && place.size <= file.Length() - place.offset
                                                   ? ReadBlockHead(file, place.offset, place.size)
                                                   : std::vector<std::uint8_t>{};
        NovatekBlockContent content = DecodeNovatekBlock(head, place.size, source);
        if (content.outcome == NovatekBlockOutcome::Encrypted)
            encrypted = true;
        if (content.outcome == NovatekBlockOutcome::Unknown && !damagedAt)
            damagedAt = place.offset;
        if (firstUtcMs == 0 && !content.fixes.empty())
            firstUtcMs = content.fixes.front().utcMs;
        PlaceInTime(content.fixes, content.accelerations, firstUtcMs, blockIndex++);
        out.fixes.insert(out.fixes.end(), content.fixes.begin(), content.fixes.end());
        out.accelerations.insert(out.accelerations.end(), content.accelerations.begin(), content.accelerations.end());
    }
    if (!out.accelerations.empty()) {
        const double spanSeconds = static_cast<double>(out.accelerations.back().timeMs - out.accelerations.front().timeMs) / 1000;
        out.accelerationsPerSecond = spanSeconds > 0 ? static_cast<double>(out.accelerations.size() - 1) / spanSeconds : 1;
    }
    if (!out.fixes.empty())
        return;
    if (encrypted) {
        out.problem = TelemetryProblem::Encrypted;
    } else if (damagedAt) {
        out.problem = TelemetryProblem::Damaged;
        out.damagedAt = *damagedAt;
    } else {
        out.problem = TelemetryProblem::NoTelemetry;
    }
}
