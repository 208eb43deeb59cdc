/*
 * Holds the state and steps shared by the container parsers. A derived Parse calls ClearResults
 * and then OpenFile. It walks its container with ReadDateText, TakeStartTimeFromGps, ReadRateWord
 * and TakeFindings filling the protected fields. It ends with Finish, which closes the file and
 * copies the fields to infoTarget only for a usable recording.
 */
#include "media/CZelVideoParser.h"

#include "media/GpsSample.h"
#include "media/LittleEndian.h"
#include "media/LocalTime.h"

#include <algorithm>
#include <cstdio>

// Returns 0 without opening anything or filling infoTarget.
int CZelVideoParser::Parse(const std::string&) { return 0; }

void CZelVideoParser::ClearResults()
{
    file.Close();
    startTime = durationSeconds = 0;
    durationMs = 0;
    gpsOffset = gsensorOffset = fileLength = 0;
    gpsSize = gsensorSize = 0;
    width = height = 0;
    gpsRate = gsensorInfo = 0;
    family = TelemetryFamily::None;
    dateFound = false;
    fileOpened = fileReadOnly = false;
}

bool CZelVideoParser::OpenFile(const std::string& path)
{
    if (!(listingFolder >= 0 ? file.OpenListed(listingFolder, path) : file.Open(path)))
        return false;
    // The status is reported at open, so it stays available even when the parse later fails.
    if (statusTarget)
        file.Status(*statusTarget);
    fileOpened = true;
    fileLength = file.Length();
    fileReadOnly = file.ReadOnly();
    return true;
}

CZelVideoParser::DateOutcome CZelVideoParser::ReadDateText(std::uint64_t offset, std::uint64_t size)
{
    // One byte more than is read, all zero, so sscanf always meets a terminator; fields it cannot
    // match keep whatever LocalDateTime starts with, for InRange to judge.
    char text[65] = {};
    file.ReadAt(offset, text, static_cast<std::size_t>(std::min<std::uint64_t>(size, 64)));
    LocalDateTime t;
    std::sscanf(text, "%04d-%02d-%02d %02d:%02d:%02d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
    if (!t.InRange())
        return DateOutcome::Invalid;
    const auto seconds = LocalTimeToEpoch(t);
    // The callers fail the whole parse on this outcome, whereas an out-of-range date only leaves
    // the date unknown.
    if (!seconds)
        return DateOutcome::Unconvertible;
    startTime = *seconds;
    return DateOutcome::Valid;
}

bool CZelVideoParser::TakeStartTimeFromGps(std::uint64_t offset, std::uint64_t size)
{
    // Only records that lie in the file can be looked at.
    const std::uint64_t count = std::min(size, fileLength - std::min(offset, fileLength)) / GpsSample::kSize;
    std::uint8_t record[GpsSample::kSize];
    for (std::uint64_t i = 0; i < count && !dateFound; ++i) {
        if (!file.ReadExact(offset + i * GpsSample::kSize, record, sizeof record))
            break;
        const GpsSample s = GpsSample::Decode(record);
        if (!s.HasValidDate())
            continue;
        const auto seconds = LocalTimeToEpoch({2000 + s.year, s.month, s.day, s.hour, s.minute, s.second});
        if (!seconds)
            return false;
        // When RateByte gives zero, one record per second is assumed.
        const unsigned rate = RateByte(gpsRate) == 0 ? 1u : RateByte(gpsRate);
        // The record's own time is later than the start by its place in the track.
        startTime = *seconds - static_cast<std::int64_t>(i / rate);
        dateFound = true;
    }
    return true;
}

std::uint32_t CZelVideoParser::ReadRateWord(std::uint64_t offset, std::uint64_t size)
{
    std::uint8_t bytes[4] = {};
    // A shorter element fills only its first bytes; the rest stay zero in the little-endian word.
    file.ReadAt(offset, bytes, static_cast<std::size_t>(std::min<std::uint64_t>(size, 4)));
    return ReadU32LE(bytes);
}

void CZelVideoParser::TakeFindings(const FamilyFindings& found)
{
    // The family's offsets and sizes replace any held, zeros included.
    family = found.family;
    gpsOffset = found.gpsOffset;
    gpsSize = found.gpsSize;
    gsensorOffset = found.gsensorOffset;
    gsensorSize = found.gsensorSize;
    if (!dateFound && found.startTime != 0) {
        startTime = found.startTime;
        dateFound = true;
    }
}

int CZelVideoParser::Finish(bool usable)
{
    // A parse that met a read error has walked data that was never there.
    usable = usable && !file.ReadFailed();
    file.Close();
    // A start time is reported only alongside a found date.
    if (!dateFound)
        startTime = 0;
    // A recording needs a picture size and a duration; failing that, these are zeroed so no
    // partial result remains.
    if (!usable || width == 0 || height == 0 || durationMs == 0) {
        width = height = 0;
        durationMs = 0;
        return -1;
    }
    if (infoTarget) {
        infoTarget->gpsOffset = gpsOffset;
        infoTarget->gpsSize = gpsSize;
        infoTarget->gsensorOffset = gsensorOffset;
        infoTarget->gsensorSize = gsensorSize;
        infoTarget->width = width;
        infoTarget->height = height;
        infoTarget->startTime = startTime;
        infoTarget->durationSeconds = durationSeconds;
        infoTarget->durationMs = durationMs;
        // ReadBoxPayload later clamps box reads to this size.
        infoTarget->fileSize = fileLength;
        infoTarget->gpsRate = gpsRate;
        infoTarget->gsensorInfo = gsensorInfo;
        infoTarget->family = family;
    }
    return 0;
}
