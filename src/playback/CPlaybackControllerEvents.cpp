#include "playback/CPlaybackController.h"

#include <algorithm>
#include <utility>

using namespace std::chrono_literals;

// What the players report: called on their own threads, handled here on
// the window thread.

namespace {

constexpr auto kSettleBeforeHold = 50ms;

} // namespace

// Everything is handed to the window thread with the run the report
// belongs to, where a report of an ended run is dropped.
void CPlaybackController::OnPrimaryEvent(const CPlayerEvent& event, void* self)
{
    auto* controller = static_cast<CPlaybackController*>(self);
    switch (event.type) {
    case PLAYER_OPENING:
    case PLAYER_STOPPED:
        QMetaObject::invokeMethod(
            controller, [controller, event] { controller->OnOpeningOrStopped(event); }, Qt::QueuedConnection);
        break;
    case PLAYER_PLAYING:
        controller->PostReport(event.generation, [controller] { controller->OnPlayState(true); });
        break;
    case PLAYER_PAUSED:
        controller->PostReport(event.generation, [controller] { controller->OnPlayState(false); });
        break;
    case PLAYER_END_REACHED:
        controller->PostReport(event.generation, [controller] { controller->OnEndReached(); });
        break;
    case PLAYER_ENCOUNTERED_ERROR:
        controller->PostReport(event.generation, [controller] { controller->m_views.window.ShowPlayerError(); });
        break;
    case PLAYER_TIME_CHANGED:
        // While a jump waits, the old times would pull the slider back.
        if (controller->m_pendingSeekMs.load() == kNoSeek)
            controller->PostReport(event.generation,
                                   [controller, ms = event.newTime] { controller->OnTimeChanged(ms); });
        break;
    default:
        break;
    }
}

// A partner shorter than its recording stays on its last picture: nothing
// it reports changes the window.
void CPlaybackController::OnPartnerEvent(const CPlayerEvent&, void*) {}

// Queues `handler` for the window thread without waiting for it; safe from
// any thread.
template <typename Handler>
void CPlaybackController::PostReport(std::uint64_t generation, Handler handler)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, handler] {
            if (IsCurrentReport(generation))
                handler();
        },
        Qt::QueuedConnection);
}

// A report belongs to the run of the primary it came from; once that run
// has ended (another media, a stop) it describes nothing on screen.
bool CPlaybackController::IsCurrentReport(std::uint64_t generation) const
{
    return generation == m_primary.Generation() && !m_primary.IsStopped();
}

// Opening a media and stopping put the GPS indicator out until the next time report.
void CPlaybackController::OnOpeningOrStopped(const CPlayerEvent& event)
{
    if (event.type == PLAYER_OPENING) {
        if (!IsCurrentReport(event.generation))
            return;
        ClearPendingSeek();
    } else {
        // The stop that sent this report began a new run: the report stands
        // as long as the player stays stopped.
        if (!m_primary.IsStopped())
            return;
        ResetInstrumentClock();
    }
    m_views.gpsIndicator.SetFix(false);
}

void CPlaybackController::OnPlayState(bool playing)
{
    if (!playing) {
        ClearPendingSeek();
        HoldInstrumentClock();
    }
    m_views.playButton.SetAltShown(playing);
}

// The player's time: the instruments follow it, and the clock between
// reports; the slider moves to it.
void CPlaybackController::OnTimeChanged(std::int64_t ms)
{
    // A file started to play from a moment goes there at its first report.
    if (m_seekOnStartMs != kNoSeek) {
        const std::int64_t target = std::exchange(m_seekOnStartMs, kNoSeek);
        SetBusyOpening(false);
        RequestSeek(target);
        m_playingMs = target;
        ResetInstrumentClock();
        ShowTelemetryAt(target);
        MoveSliderTo(target);
        return;
    }
    // A jump asked for since the report was posted wins over it.
    if (PendingSeek())
        return;
    SetBusyOpening(false);
    m_playingMs = ms;
    FollowTimeReport(ms);
    MoveSliderTo(ms);
}

void CPlaybackController::MoveSliderTo(std::int64_t ms)
{
    const std::int64_t length = m_primary.GetLength();
    const double fraction = length > 0 ? static_cast<double>(ms) / static_cast<double>(length) : 0.0;
    m_views.positionSlider.SetPosition(static_cast<int>(fraction * kPositionSliderRange));
}

void CPlaybackController::ShowTelemetryAt(std::int64_t ms)
{
    const IPlaybackWindow& window = m_views.window;
    m_views.gpsIndicator.SetFix(m_library.UpdateTelemetry(ms, window.GSensorPanelOn(), window.MapPanelOn()) != 0);
}

void CPlaybackController::OnEndReached()
{
    ClearPendingSeek();
    ResetInstrumentClock();
    if (!m_autoNext) {
        RewindAndHold();
        return;
    }
    const int last = m_library.FileCount() - 1;
    const int current = std::min(m_library.CurrentFile(), last);
    if (current < 0 || current == last)
        StartFile(0, StartVariant::Wrap);
    else
        StartFile(current + 1, StartVariant::Next);
}

// Without auto-next the recording goes back to its first picture and waits there.
void CPlaybackController::RewindAndHold()
{
    m_primary.Stop();
    m_primary.Play();
    m_partner.Stop();
    m_partner.Play();
    m_settle(kSettleBeforeHold);
    m_primary.Pause();
    m_partner.Pause();
    m_views.positionSlider.SetPosition(0);
    m_views.gsensorCursor.SetPosition(0);
}
