#include "playback/CPlayingClock.h"

#include <algorithm>

void CPlayingClock::Report(std::int64_t ms, TimePoint now)
{
    const auto reported = static_cast<double>(ms);
    const auto shown = TimeAt(now);
    // A repeated time is no news: taking it as a step of 0 would stop the
    // time one record on, as if the player had stalled.
    if (shown && reported == m_lastReportMs)
        return;
    // The time runs ahead of the player by no more than the lead it is
    // allowed; a report further behind than that is no jitter but the player
    // being elsewhere (a jump back whose first report came after a late one
    // from the old place), and the time starts afresh from it.
    const bool jumpedBack = shown && reported < *shown - (m_limitMs - m_lastReportMs);
    if (shown && !jumpedBack) {
        // The player's steps tell how far it is likely to get before its next report.
        m_steps[m_nextStep] = std::max(reported - m_lastReportMs, 0.0);
        m_nextStep = (m_nextStep + 1) % m_steps.size();
        m_floorMs = *shown;
        m_limitMs = reported + *std::max_element(m_steps.begin(), m_steps.end()) + m_recordMs;
    } else {
        m_floorMs = reported;
        m_limitMs = reported + m_firstStepMs + m_recordMs;
    }
    m_lastReportMs = reported;
    m_anchor = Anchor{reported, now};
}

void CPlayingClock::Run(double rate, TimePoint now)
{
    if (const auto shown = TimeAt(now)) {
        m_floorMs = *shown;
        m_anchor = Anchor{*shown, now};
    }
    m_rate = rate;
}

std::optional<double> CPlayingClock::TimeAt(TimePoint now) const
{
    if (!m_anchor)
        return std::nullopt;
    const double elapsedMs = std::chrono::duration<double, std::milli>(now - m_anchor->at).count();
    const double carried = m_anchor->ms + std::max(elapsedMs, 0.0) * m_rate;
    return std::max(std::min(carried, m_limitMs), m_floorMs);
}
