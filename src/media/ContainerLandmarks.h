#pragma once

#include "media/BoxHeader.h"
#include "media/TelemetryFamily.h"

#include <cstdint>
#include <vector>

// The boxes a MOV walk met, kept so that the telemetry families can be told
// apart from bytes already read. Only the first kMaxBoxes of each level are
// kept: a file of countless tiny boxes costs no more memory.
struct ContainerLandmarks {
    static constexpr std::size_t kMaxBoxes = 64;

    std::vector<BoxHeader> topLevel;    // in file order
    std::vector<BoxHeader> insideMoov;  // the children of "moov", in file order

    void AddTopLevel(const BoxHeader& box)
    {
        if (topLevel.size() < kMaxBoxes)
            topLevel.push_back(box);
    }
    void AddInsideMoov(const BoxHeader& box)
    {
        if (insideMoov.size() < kMaxBoxes)
            insideMoov.push_back(box);
    }
};

// What a family's sniff learned: its family, where its data lies (in the
// meaning VideoFileInfo gives the four fields for the family), and when the
// recording started if the container does not say (0: not known).
struct FamilyFindings {
    TelemetryFamily family = TelemetryFamily::None;
    std::uint64_t gpsOffset = 0;
    std::uint32_t gpsSize = 0;
    std::uint64_t gsensorOffset = 0;
    std::uint32_t gsensorSize = 0;
    std::int64_t startTime = 0;
};
