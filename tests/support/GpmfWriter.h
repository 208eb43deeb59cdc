#pragma once

#include "support/ByteWriter.h"
#include "support/MovWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

// One GPMF key-length-value item: a leaf with samples or a nest (type 0).
struct Klv {
    std::string key;
    char type = 0;
    std::uint8_t sampleSize = 0;
    std::uint16_t repeat = 0;
    Bytes data;
    std::vector<Klv> children;
    std::optional<std::uint8_t> sampleSizeField;  // write this size whatever the content
    std::optional<std::uint16_t> repeatField;     // write this repeat count whatever the content

    Klv WithRepeat(std::uint16_t r) const { Klv k = *this; k.repeatField = r; return k; }
    Klv WithSampleSize(std::uint8_t s) const { Klv k = *this; k.sampleSizeField = s; return k; }
};

Klv KlvLeaf(const std::string& key, char type, std::uint8_t sampleSize, std::uint16_t repeat, Bytes data);
Klv KlvNest(const std::string& key, std::vector<Klv> children);
Bytes GpmfBytes(const std::vector<Klv>& items);

// Big-endian 32-bit values ('l'), 16-bit values ('s'), text ('c').
Klv KlvLongs(const std::string& key, const std::vector<std::int32_t>& values, std::uint8_t perSample = 1);
Klv KlvShorts(const std::string& key, const std::vector<std::int16_t>& values, std::uint8_t perSample = 1);
Klv KlvText(const std::string& key, const std::string& text, char type = 'c');

// A position as the cameras store it in "GPS5" and "GPS9".
struct GoProFix {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double speedMs = 0;  // 2D ground speed
};

// The scales the cameras write for the two GPS layouts.
inline const std::vector<std::int32_t> kGps5Scales{10'000'000, 10'000'000, 1000, 1000, 100};
inline const std::vector<std::int32_t> kGps9Scales{10'000'000, 10'000'000, 1000, 1000, 100, 1, 1000, 100, 1};

// Raw "GPS5" samples of `fixes` at `scales` (5 values each).
Klv Gps5Item(const std::vector<GoProFix>& fixes, const std::vector<std::int32_t>& scales = kGps5Scales);
// A GPS stream as the earlier cameras write it: fix mode, the UTC time of
// the first fix ("yymmddhhmmss.sss", none when empty), scales, "GPS5".
Klv Gps5Stream(const std::vector<GoProFix>& fixes, const std::string& utc, int fixMode = 3);
// A "GPS9" stream: each fix dated `firstMs` (ms since 2000-01-01 UTC)
// plus `stepMs` per fix, with fix mode `fixMode`.
Klv Gps9Stream(const std::vector<GoProFix>& fixes, std::int64_t firstMs, std::int64_t stepMs, int fixMode = 3);
// An accelerometer stream of raw 16-bit samples in stored axis order,
// divided by `scale` to m/s², with "ORIN" when `orientation` is given.
Klv AcclStream(const std::vector<std::array<std::int16_t, 3>>& samples, std::int16_t scale,
               const std::string& orientation = "");
// One payload: a camera device holding `streams`.
Bytes GpmfPayload(std::vector<Klv> streams);

// The sample tables of a "gpmd" track, as stored.
struct GpmdTables {
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint64_t> chunkOffsets;
    std::vector<std::array<std::uint32_t, 2>> chunkRuns;  // first chunk (from 1), samples per chunk
    std::vector<std::array<std::uint32_t, 2>> timeRuns;   // sample count, duration in track ticks
    std::uint32_t timescale = 1000;
    bool co64 = false;
};
Box GpmdTrak(const GpmdTables& tables);

// A recording with a 1920 x 1080 video track and a "gpmd" track holding
// `payloads`, one a second, stored one per chunk in "mdat" after "ftyp".
struct GoProRecording {
    std::vector<Bytes> payloads;
    std::uint32_t payloadMs = 1000;
    bool co64 = false;
    std::uint64_t creationTime = 0;  // seconds since 1904 as the camera writes them
};
// The tables GoProMovBytes writes for `r`: tests change them to damage the file.
GpmdTables GoProTables(const GoProRecording& r);
Bytes GoProMovBytes(const GoProRecording& r);
Bytes GoProMovBytes(const GoProRecording& r, const GpmdTables& tables);

} // namespace fixtures
