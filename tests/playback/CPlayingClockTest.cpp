#include "playback/CPlayingClock.h"

#include <QTest>

#include <set>

// The playing time between the player's reports, on a clock the test moves.

namespace {

using namespace std::chrono_literals;

const CPlayingClock::TimePoint kStart{};
constexpr double kRecordMs = 100;
constexpr double kFirstStepMs = 250;

CPlayingClock::TimePoint At(std::chrono::milliseconds wall)
{
    return kStart + wall;
}

// A clock that has had two reports half a second apart from a player at `rate`, and runs.
CPlayingClock RunningClock(double rate)
{
    CPlayingClock clock;
    clock.SetLimits(kRecordMs, kFirstStepMs * rate);
    clock.Report(10'000, At(0ms));
    clock.Run(rate, At(0ms));
    clock.Report(10'000 + static_cast<std::int64_t>(500 * rate), At(500ms));
    return clock;
}

} // namespace

class CPlayingClockTest : public QObject {
    Q_OBJECT

private slots:
    void FollowsAPlayerThatKeepsItsPace_data()
    {
        QTest::addColumn<double>("rate");
        QTest::newRow("0.3 X") << 0.3;
        QTest::newRow("1.0 X") << 1.0;
        QTest::newRow("2.0 X") << 2.0;
        QTest::newRow("4.0 X") << 4.0;
    }

    void FollowsAPlayerThatKeepsItsPace()
    {
        QFETCH(double, rate);
        CPlayingClock clock = RunningClock(rate);
        double previous = 0;
        // Reports a quarter or half a second apart, as the video library
        // sends them; sampled every 10 ms.
        const std::set<int> reports = {750, 1'000, 1'500, 1'750, 2'000, 2'500, 2'750, 3'000};
        for (int wall = 500; wall <= 3'000; wall += 10) {
            const double player = 10'000 + wall * rate;
            if (reports.contains(wall)) {
                QVERIFY(*clock.TimeAt(At(std::chrono::milliseconds(wall))) <= player + kRecordMs);
                clock.Report(static_cast<std::int64_t>(player), At(std::chrono::milliseconds(wall)));
            }
            const double shown = *clock.TimeAt(At(std::chrono::milliseconds(wall)));
            QVERIFY(shown >= previous);
            QCOMPARE(shown, player);
            previous = shown;
        }
    }

    void FirstReportRunsTheExpectedStepAndOneRecordAheadAtMost()
    {
        CPlayingClock clock;
        clock.SetLimits(kRecordMs, kFirstStepMs);
        QCOMPARE(clock.TimeAt(At(0ms)), std::nullopt);
        clock.Report(4'000, At(0ms));
        clock.Run(1.0, At(0ms));
        QCOMPARE(*clock.TimeAt(At(60ms)), 4'060.0);
        QCOMPARE(*clock.TimeAt(At(900ms)), 4'000 + kFirstStepMs + kRecordMs);
    }

    void StalledPlayerIsOvertakenByOneStepAndOneRecordAtMost()
    {
        CPlayingClock clock = RunningClock(1.0);
        QCOMPARE(*clock.TimeAt(At(5'000ms)), 10'500.0 + 500 + kRecordMs);
        // The stalled player reports the same time: the time holds where it got to.
        clock.Report(10'500, At(5'000ms));
        QCOMPARE(*clock.TimeAt(At(9'000ms)), 11'100.0);
    }

    void ReportBehindTheShownTimeHoldsItUntilThePlayerCatchesUp()
    {
        CPlayingClock clock = RunningClock(1.0);
        QCOMPARE(*clock.TimeAt(At(800ms)), 10'800.0);
        clock.Report(10'650, At(800ms));
        QCOMPARE(*clock.TimeAt(At(850ms)), 10'800.0);
        QCOMPARE(*clock.TimeAt(At(1'000ms)), 10'850.0);
    }

    void LateReportBeforeAJumpBackDoesNotHoldTheTime()
    {
        // Played to 10 s and jumped back to 2 s: the clock starts afresh,
        // and the first report to come is a late one from the old place.
        CPlayingClock clock;
        clock.SetLimits(kRecordMs, kFirstStepMs);
        clock.Report(10'200, At(0ms));
        clock.Run(1.0, At(0ms));
        clock.Report(2'000, At(400ms));
        QCOMPARE(*clock.TimeAt(At(400ms)), 2'000.0);
        QCOMPARE(*clock.TimeAt(At(600ms)), 2'200.0);
        clock.Report(2'500, At(900ms));
        QCOMPARE(*clock.TimeAt(At(1'000ms)), 2'600.0);
    }

    void HoldStopsTheTimeAndRunCarriesItOnFromThere()
    {
        CPlayingClock clock = RunningClock(1.0);
        clock.Hold(At(600ms));
        QVERIFY(!clock.IsRunning());
        QCOMPARE(*clock.TimeAt(At(3'000ms)), 10'600.0);
        clock.Run(2.0, At(3'000ms));
        QVERIFY(clock.IsRunning());
        QCOMPARE(*clock.TimeAt(At(3'100ms)), 10'800.0);
    }

    void ResetLetsTheNextReportGoBack()
    {
        CPlayingClock clock = RunningClock(1.0);
        clock.Reset();
        QVERIFY(!clock.IsRunning());
        QCOMPARE(clock.TimeAt(At(700ms)), std::nullopt);
        clock.Report(2'000, At(700ms));
        QCOMPARE(*clock.TimeAt(At(800ms)), 2'000.0);
    }
};

QTEST_APPLESS_MAIN(CPlayingClockTest)
#include "CPlayingClockTest.moc"
