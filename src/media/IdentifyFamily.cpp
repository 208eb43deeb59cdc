/*
 * Tries each family's sniff in a fixed order and returns the findings of the first one that claims
 * the recording, or empty findings when none does.
 */
#include "media/IdentifyFamily.h"

#include "media/BlackVueTelemetry.h"
#include "media/GoProTelemetry.h"
#include "media/NovatekTelemetry.h"
#include "media/SeventyMaiTelemetry.h"

FamilyFindings IdentifyFamily(RecordingReader& file, const ContainerLandmarks& seen)
{
    using Sniff = bool (*)(RecordingReader&, const ContainerLandmarks&, FamilyFindings&);
    static constexpr Sniff kSniffs[] = {SniffSeventyMai, SniffBlackVue, SniffNovatekIndex, SniffGoPro,
                                       SniffNovatekBlocks};
    FamilyFindings found;
    for (const Sniff sniff : kSniffs) {
        // Each sniff starts from empty findings, so what a failed sniff wrote does not leak into
        // the next.
        found = FamilyFindings{};
        if (sniff(file, seen, found))
            return found;
    }
    return FamilyFindings{};
}
