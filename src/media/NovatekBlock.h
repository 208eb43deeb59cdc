#pragma once

#include "media/Telemetry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One "freeGPS " block of a Novatek-based camera: a "free" box whose payload
// starts with "GPS ". Offsets in these blocks count from the box's size
// field; every firmware keeps its values within the first kNovatekBlockHead
// bytes, whatever size the box claims (usually 32 KiB, mostly padding).
inline constexpr std::size_t kNovatekBlockHead = 4096;
inline constexpr std::size_t kNovatekMagicEnd = 12;  // size field, "freeGPS "

// True when `block` starts with a box header of type "free" holding "GPS ".
bool HasNovatekMagic(std::span<const std::uint8_t> block);

// Firmware that lists its blocks in "moov/gps " writes other layouts than
// firmware whose blocks must be searched for in "mdat", and some layouts
// can only be told apart by that.
enum class NovatekBlockSource : std::uint8_t { Listed, Found };

enum class NovatekBlockOutcome : std::uint8_t {
    Decoded,    // a known layout of plain values (it may hold no position)
    Encrypted,  // a layout whose positions are enciphered or scrambled
    Unknown,    // not a layout we know: damaged, or a firmware not seen yet
};

// What one block holds, in decoded units. `utcMs` of a fix is 0 when the
// layout stores no date; timeMs is left 0 for the caller to place.
struct NovatekBlockContent {
    NovatekBlockOutcome outcome = NovatekBlockOutcome::Unknown;
    std::vector<GpsFix> fixes;
    std::vector<Acceleration> accelerations;
};

// Decodes one block: `block` holds its first bytes (at most
// kNovatekBlockHead), `boxSize` is the size the block claims.
NovatekBlockContent DecodeNovatekBlock(std::span<const std::uint8_t> block, std::uint64_t boxSize,
                                       NovatekBlockSource source);
