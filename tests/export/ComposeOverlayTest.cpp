/*
 * Tests OverlayChanges, which turns fixes and G samples into timed overlay texts. Each test fills
 * an OverlayInput, sets the time zone to Europe/Berlin so the clock line is fixed, and compares
 * the change times and texts. Each text has three lines: date and time, speed and heading, and the
 * G components.
 */
#include "export/ComposeOverlay.h"

#include "support/ParseFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int64_t kHalfPast = 1714983630'500;  // 2024-05-06 10:20:30.5 in Berlin

std::vector<std::int64_t> Times(const std::vector<OverlayChange>& changes)
{
    std::vector<std::int64_t> times;
    for (const OverlayChange& c : changes)
        times.push_back(c.timeMs);
    return times;
}

// The text changes with each new fix and each new second of the clock, never
// between: a G sample alone waits for the next change, a fix that shows what
// the last one showed changes nothing.
TEST(ComposeOverlay, ChangesAtFixesAndClockSeconds)
{
    fixtures::UseTimeZone("Europe/Berlin");
    OverlayInput input;
    input.durationMs = 2000;
    input.fixes = {{0, 0, true, 52.5, 13.3, 40, 10, 90},
                   {1000, 0, true, 52.5, 13.3, 40, 10, 90},
                   {1200, 0, true, 52.5, 13.3, 40, 20, 91}};
    input.accelerations = {{0, 0, 0, 1}, {1100, 2, 0, 1}};
    struct Case {
        const char* what;
        std::int64_t startLocalMs;
        std::vector<std::int64_t> times;
    };
    // Starting at half past a second, the clock ticks at 500 and 1500. The fix at 1000 repeats the
    // first one and adds nothing, while the one at 1200 differs. With the clock unknown (0), only
    // fixes make changes.
    const Case cases[] = {
        {"clock known", kHalfPast, {0, 500, 1200, 1500}},
        {"clock unknown", 0, {0, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.startLocalMs = c.startLocalMs;
        const std::vector<OverlayChange> changes = OverlayChanges(input);
        EXPECT_EQ(Times(changes), c.times);
    }

    input.startLocalMs = kHalfPast;
    const std::vector<OverlayChange> changes = OverlayChanges(input);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].text, "2024-05-06  10:20:30\n 10 km/h  090\u00B0\nG  X +0.00  Y +0.00  Z +1.00");
    // The change at 1200 is the first to show the G sample taken at 1100.
    EXPECT_EQ(changes[2].text, "2024-05-06  10:20:31\n 20 km/h  091\u00B0\nG  X +2.00  Y +0.00  Z +1.00");
}

TEST(ComposeOverlay, NoFixYetOrNoPosition)
{
    fixtures::UseTimeZone("Europe/Berlin");
    OverlayInput input;
    input.durationMs = 1000;
    input.startLocalMs = kHalfPast;
    input.speedInMph = true;
    // A fix without a position shows dashes. 100 km/h reads as 62 in MPH.
    input.fixes = {{300, 0, false, 0, 0, 0, 0, 0}, {600, 0, true, 52.5, 13.3, 40, 100, 0}};
    const std::vector<OverlayChange> changes = OverlayChanges(input);
    ASSERT_EQ(Times(changes), (std::vector<std::int64_t>{0, 500, 600}));
    // With no G samples at all, every component shows dashes.
    EXPECT_EQ(changes[0].text, "2024-05-06  10:20:30\n--- MPH  ---\u00B0\nG  X -----  Y -----  Z -----");
    EXPECT_EQ(changes[2].text, "2024-05-06  10:20:31\n 62 MPH  000\u00B0\nG  X -----  Y -----  Z -----");
}

} // namespace
