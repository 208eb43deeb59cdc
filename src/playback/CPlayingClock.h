#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

// The playing time between the player's time reports. The player reports
// its time only a few times a second; in between, the time is carried on
// from the last report at the playing rate on a monotonic clock, so that
// the instruments can follow every GPS record.
//
// What it answers never goes back (a report a little behind what was shown
// holds it until the player catches up), except after Reset or a report so
// far behind that the player must have jumped there. It gets ahead of the
// last report by at most the largest of the player's last few steps between
// reports plus one record (the player reports at uneven intervals), so a
// player that keeps its pace is never overtaken by more than one record, and
// one that stalls is overtaken by at most one step.
class CPlayingClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // How far past the last report the time may run, in ms of the
    // recording: one record of the track beyond the player's steps, and
    // before a step is known (the first report after a start or a jump)
    // beyond the step the player is expected to make.
    void SetLimits(double recordMs, double firstStepMs)
    {
        m_recordMs = recordMs;
        m_firstStepMs = firstStepMs;
    }

    // A time report from the player, in ms of the recording.
    void Report(std::int64_t ms, TimePoint now);
    // Carries the time on at `rate` from now on, or holds it (rate 0).
    void Run(double rate, TimePoint now);
    void Hold(TimePoint now) { Run(0.0, now); }
    // Forgets everything: the next report is taken as it is, even if it lies behind.
    void Reset()
    {
        m_anchor.reset();
        m_rate = 0;
        m_steps.fill(0);
    }

    bool IsRunning() const { return m_anchor && m_rate > 0; }
    // The playing time now, in ms; none before the first report since a Reset.
    std::optional<double> TimeAt(TimePoint now) const;

private:
    struct Anchor {
        double ms = 0;
        TimePoint at;
    };

    std::optional<Anchor> m_anchor;
    double m_rate = 0;
    double m_recordMs = 100;
    double m_firstStepMs = 0;
    double m_lastReportMs = 0;
    std::array<double, 4> m_steps{};
    std::size_t m_nextStep = 0;
    // Never answered below this (the last time shown) nor above this (the lead allowed).
    double m_floorMs = 0;
    double m_limitMs = 0;
};
