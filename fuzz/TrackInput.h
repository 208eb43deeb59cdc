#pragma once

#include "media/RecordingFile.h"
#include "media/Telemetry.h"
#include "media/TrustFixes.h"
#include "media/ZelTelemetry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// One fuzz input read as a recording to export:
//   name length (1 byte), name, subfolder length (1 byte), subfolder,
//   start time (4 bytes little-endian, seconds since 1970, 0 = unknown),
//   GPS rate byte, and the rest as the GPS payload, decoded and judged as
//   the player reads a track.
// Names carry any bytes, as names on a card can; a short input leaves the
// later fields at their defaults.
struct TrackInput {
    RecordingFile file;
    std::vector<GpsFix> fixes;

    TrackInput(const std::uint8_t* data, std::size_t size)
        : m_rest(data, size)
    {
        file.name = TakeString();
        file.subfolder = TakeString();
        const auto start = Take(4);
        for (std::size_t i = 0; i < start.size(); ++i)
            file.info.startTime |= std::int64_t{start[i]} << (8 * i);
        if (const auto rate = Take(1); !rate.empty())
            file.info.gpsRate = rate[0];
        file.info.gpsSize = static_cast<std::uint32_t>(m_rest.size());
        Telemetry telemetry;
        DecodeZelPayloads(m_rest, {}, file.info, telemetry);
        TrustFixes(telemetry);
        fixes = std::move(telemetry.fixes);
    }

private:
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        const auto part = m_rest.first(count < m_rest.size() ? count : m_rest.size());
        m_rest = m_rest.subspan(part.size());
        return part;
    }

    std::string TakeString()
    {
        const auto length = Take(1);
        const auto bytes = Take(length.empty() ? 0 : length[0]);
        return {bytes.begin(), bytes.end()};
    }

    std::span<const std::uint8_t> m_rest;
};
