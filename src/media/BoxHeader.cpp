/*
 * Decodes MOV/3GP box headers and scans one level of children for a type. ReadBoxHeader checks
 * that the 8- or 16-byte header fits inside the parent before reading it. FindChildBox steps from
 * child to child with it, each step clamped to the payload's end, so oversized claims cannot wrap
 * or loop.
 */
#include "media/BoxHeader.h"

#include "media/LittleEndian.h"
#include "media/RecordingReader.h"

#include <algorithm>

bool ReadBoxHeader(RecordingReader& file, std::uint64_t pos, std::uint64_t parentEnd, BoxHeader& box)
{
    std::uint8_t header[16];
    // A header must lie wholly inside its parent.
    if (pos >= parentEnd || parentEnd - pos < 8 || !file.ReadExact(pos, header, 8))
        return false;
    std::uint64_t size = ReadU32BE(header);
    std::uint64_t headerSize = 8;
    // The 64-bit size must fit too: a size-1 box with fewer than 16 bytes left in the parent is
    // rejected.
    if (size == 1) {
        if (parentEnd - pos < 16 || !file.ReadExact(pos + 8, header + 8, 8))
            return false;
        size = ReadU64BE(header + 8);
        headerSize = 16;
    } else if (size == 0) {
        size = parentEnd - pos;
    }
    if (size < headerSize)
        return false;
    std::memcpy(box.type, header + 4, 4);
    box.start = pos;
    box.payloadStart = pos + headerSize;
    box.payloadSize = size - headerSize;
    return true;
}

bool FindChildBox(RecordingReader& file, std::uint64_t start, std::uint64_t size, const char (&type)[5],
                  BoxHeader& found)
{
    const std::uint64_t end = PositionWithin(start, size, UINT64_MAX);
    BoxHeader box;
    // Each step passes at least the child's header: the walk always ends.
    for (std::uint64_t pos = start; pos < end && ReadBoxHeader(file, pos, end, box); pos = std::min(box.End(), end)) {
        if (box.Is(type)) {
            found = box;
            // Only the first match counts: an empty one reports absent instead of searching
            // further.
            return box.payloadSize != 0;
        }
    }
    return false;
}
