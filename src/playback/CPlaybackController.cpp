#include "playback/CPlaybackController.h"

#include "library/PartnerPath.h"
#include "playback/RateTable.h"

#include <algorithm>
#include <cmath>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int kPrimaryVolume = 200;
constexpr int kPartnerVolume = 0;

// The rate text is sized to the picture; a file of unknown size gets this.
constexpr int kDefaultMarqueeSize = 48;
// A newly opened media makes its video output only after a while, and the
// text given before that is lost: it is given again for about 3 s.
constexpr int kMarqueeRepeats = 10;
constexpr auto kMarqueeRepeatPeriod = 300ms;

constexpr auto kSeekPeriod = 500ms;
constexpr auto kDeferredStartDelay = 500ms;
constexpr auto kBusyOpeningLimit = 100s;

constexpr auto kSettleAfterStop = 200ms;

// The video library reports the time at most this often while it plays.
constexpr std::chrono::duration<double, std::milli> kShortestReportStep = 250ms;
// The curve cursor moves at least this often while playing, whatever the
// GPS rate: a track of one record a second, or none, would make it jump.
constexpr double kCursorStepMs = 50;

float RateOf(int index)
{
    return static_cast<float>(kRateSteps[static_cast<std::size_t>(index)].rate);
}

} // namespace

CPlaybackController::CPlaybackController(IMediaPlayer& primary, IMediaPlayer& partner, IPlaybackLibrary& library,
                                         const CPlaybackViews& views, SettleWait settle, Now now, QObject* parent)
    : QObject(parent),
      m_primary(primary),
      m_partner(partner),
      m_library(library),
      m_views(views),
      m_settle(std::move(settle)),
      m_now(std::move(now)),
      m_rateIndex(kNormalRateIndex),
      m_pendingSeekMs(kNoSeek)
{
    ConnectTimers();
}

void CPlaybackController::ConnectTimers()
{
    m_rateMarqueeTimer.setInterval(kMarqueeRepeatPeriod);
    connect(&m_rateMarqueeTimer, &QTimer::timeout, this, &CPlaybackController::OnRateMarqueeTick);
    m_seekTimer.setInterval(kSeekPeriod);
    connect(&m_seekTimer, &QTimer::timeout, this, &CPlaybackController::ApplyPendingSeek);
    m_deferredStartTimer.setSingleShot(true);
    m_deferredStartTimer.setInterval(kDeferredStartDelay);
    connect(&m_deferredStartTimer, &QTimer::timeout, this, &CPlaybackController::StartDeferredFile);
    m_busyOpeningTimer.setSingleShot(true);
    m_busyOpeningTimer.setInterval(kBusyOpeningLimit);
    connect(&m_busyOpeningTimer, &QTimer::timeout, this, [this] { SetBusyOpening(false); });
    // Re-armed at every tick for the time until the next GPS record.
    m_instrumentTimer.setSingleShot(true);
    m_instrumentTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_instrumentTimer, &QTimer::timeout, this, &CPlaybackController::OnInstrumentTick);
}

CPlaybackController::~CPlaybackController() = default;

void CPlaybackController::SleepOnWindowThread(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

void CPlaybackController::InitPlayback()
{
    m_rateIndex = kNormalRateIndex;
    BindPlayer(m_primary, m_views.primarySurface, &CPlaybackController::OnPrimaryEvent);
    BindPlayer(m_partner, m_views.partnerSurface, &CPlaybackController::OnPartnerEvent);
    m_primary.SetVolume(kPrimaryVolume);
    m_partner.SetVolume(kPartnerVolume);
}

void CPlaybackController::BindPlayer(IMediaPlayer& player, IVideoSurface& surface, PlayerEventCallback callback)
{
    if (!player.IsUsable()) {
        m_views.window.WarnPlayerUnusable();
        return;
    }
    player.BindWindow(surface.Window());
    player.AttachEvents(this, callback);
    player.SetRate(RateOf(m_rateIndex));
}

// --- Starting a recording -------------------------------------------------

void CPlaybackController::StartFile(int index, StartVariant variant)
{
    m_seekOnStartMs = kNoSeek;
    m_playingMs = 0;
    const bool fromList = variant == StartVariant::Group || variant == StartVariant::File;
    if (fromList) {
        m_primary.Stop();
        m_partner.Stop();
        m_settle(kSettleAfterStop);
        if (variant == StartVariant::Group) {
            m_library.SelectGroup(index);
            index = std::min(m_library.CurrentFile(), m_library.FileCount() - 1);
            if (index < 0)
                return;
        } else if (!m_library.SelectFile(index)) {
            return;
        }
        SetBusyOpening(true);
    } else if (variant == StartVariant::Wrap) {
        m_primary.Stop();
        m_partner.Stop();
    }

    if (!m_library.SelectFile(index))
        return;
    // A damaged recording is shown selected, with nothing to play; no first
    // picture will end the busy opening.
    if (!m_library.IsPlayable(index)) {
        m_primary.Stop();
        m_partner.Stop();
        m_views.playButton.SetAltShown(false);
        SetBusyOpening(false);
        return;
    }
    // Moving on to the next file happens on a surface already shown.
    if (variant != StartVariant::Next && variant != StartVariant::Wrap)
        m_views.primarySurface.Show();
    // A recording whose telemetry cannot be read is not played, as one whose
    // boxes cannot be read is not listed.
    if (!m_library.OpenTelemetry(index)) {
        SetBusyOpening(false);
        m_views.window.ShowReadError(m_library.FilePath(index));
        return;
    }
    m_currentPath = m_library.FilePath(index);
    ResetInstrumentClock();
    m_primary.OpenMedia(m_currentPath);
    if (variant == StartVariant::Open)
        m_views.playButton.SetAltShown(true);
    m_views.window.FitVideoSurfaces();
    m_primary.Play();
    if (variant != StartVariant::Open && variant != StartVariant::Wrap)
        RepeatRateMarquee();
    StartPartner(m_currentPath);
}

void CPlaybackController::StartPartner(const std::string& path)
{
    const std::string partnerPath = FindPartner(path);
    if (partnerPath.empty())
        return;
    m_views.partnerSurface.Show();
    OpenPartnerMedia(partnerPath);
    m_partner.Play();
}

// The second camera's recording of `path`, if it has one and there is a
// surface to show it on; otherwise the partner player is cleared.
std::string CPlaybackController::FindPartner(const std::string& path)
{
    const std::string partnerPath = m_views.partnerSurface.Window() ? PartnerPath(path) : std::string();
    if (partnerPath.empty()) {
        // Drops the previous partner's media so it cannot play with this recording.
        m_partner.Recreate(0);
    }
    return partnerPath;
}

void CPlaybackController::OpenPartnerMedia(const std::string& partnerPath)
{
    // A recreated partner has no window until it is given one again.
    m_partner.BindWindow(m_views.partnerSurface.Window());
    m_partner.OpenMedia(partnerPath);
}

void CPlaybackController::FollowPlayingFile()
{
    if (m_currentPath.empty())
        return;
    // The library's current file is the one playing; after a deletion it
    // has none when the playing one went.
    const int current = m_library.CurrentFile();
    const std::string path = current >= 0 ? m_library.FilePath(current) : std::string();
    if (path.empty())
        ForgetMedia();
    else if (path != m_currentPath)
        FollowRename(path);
}

// The players hold the recording by the name it had, which a stop, a rewind
// or the next PLAY would open again: they take it up under the new name and
// go on from the same moment, playing or not.
void CPlaybackController::FollowRename(const std::string& path)
{
    const bool playing = m_primary.IsPlaying();
    const bool stopped = m_primary.IsStopped();
    m_currentPath = path;
    ResetInstrumentClock();
    m_primary.OpenMedia(path);
    if (playing) {
        m_primary.Play();
        StartPartner(path);
    } else if (const std::string partnerPath = FindPartner(path); !partnerPath.empty()) {
        OpenPartnerMedia(partnerPath);
    }
    // A stopped recording starts from its beginning, as after STOP.
    if (!stopped)
        m_seekOnStartMs = m_playingMs;
}

// A deleted recording is never played again: both players stop as on STOP
// and drop their media, so PLAY has nothing to resume.
void CPlaybackController::ForgetMedia()
{
    OnStop();
    m_currentPath.clear();
    m_playingMs = 0;
    m_primary.Recreate(0);
    m_partner.Recreate(0);
    // A recreated player has no window until it is given one again.
    m_primary.BindWindow(m_views.primarySurface.Window());
}

void CPlaybackController::PrepareOpen()
{
    ClearPendingSeek();
    m_seekOnStartMs = kNoSeek;
    ResetInstrumentClock();
    m_primary.Stop();
    m_partner.Stop();
    ResetRate();
}

void CPlaybackController::DeferStart(int index)
{
    m_deferredStartIndex = index;
    m_deferredStartTimer.start();
}

void CPlaybackController::StartDeferredFile()
{
    if (m_deferredStartIndex != -1)
        StartFile(m_deferredStartIndex, StartVariant::Deferred);
}

void CPlaybackController::SetBusyOpening(bool busy)
{
    m_busyOpening = busy;
    if (busy)
        m_busyOpeningTimer.start();
    else
        m_busyOpeningTimer.stop();
}

void CPlaybackController::OnPlayGroup(int group)
{
    if (group != -1 && !IsBusyOpening())
        StartFile(group, StartVariant::Group);
}

void CPlaybackController::OnPlayFile(int index)
{
    if (index != -1 && !IsBusyOpening())
        StartFile(index, StartVariant::File);
}

void CPlaybackController::PlayFileFrom(int index, std::int64_t ms)
{
    if (index < 0 || index >= m_library.FileCount() || ms < 0 || IsBusyOpening())
        return;
    if (index == m_library.CurrentFile() && m_primary.GetLength() > 0) {
        RequestSeek(ms);
        m_playingMs = ms;
        ResetInstrumentClock();
        ShowTelemetryAt(ms);
        MoveSliderTo(ms);
        // "Play from here" plays, from a pause too.
        if (!m_primary.IsPlaying())
            PlayPrimary();
        if (!m_partner.IsPlaying())
            PlayPartner();
        return;
    }
    // A player that is still opening drops a jump, so it waits for the
    // first time report of the new recording.
    StartFile(index, StartVariant::File);
    m_seekOnStartMs = ms;
    m_playingMs = ms;
}

// --- Transport commands ---------------------------------------------------

void CPlaybackController::OnPlay()
{
    ClearPendingSeek();
    m_views.gsensorCursor.SetStopped(false);
    // No recording was started yet, or the one started was deleted.
    if (m_library.FileCount() == 0 || m_currentPath.empty()) {
        m_views.playButton.SetAltShown(false);
        return;
    }
    // Each player toggles by its own record; the PLAY button follows the
    // primary's reports of what it actually does.
    if (m_primary.IsPlaying()) {
        m_primary.Pause();
        HoldInstrumentClock();
    } else {
        PlayPrimary();
    }
    if (m_partner.IsPlaying())
        m_partner.Pause();
    else
        PlayPartner();
}

void CPlaybackController::PlayPrimary()
{
    m_views.primarySurface.Show();
    m_primary.Play();
    RepeatRateMarquee();
}

void CPlaybackController::PlayPartner()
{
    m_views.partnerSurface.Show();
    m_partner.Play();
}

void CPlaybackController::OnStop()
{
    ClearPendingSeek();
    // A file started to play from a moment starts from its beginning after a stop.
    m_seekOnStartMs = kNoSeek;
    ResetInstrumentClock();
    m_views.playButton.SetAltShown(false);
    m_primary.Stop();
    m_partner.Stop();
    ResetRate();
    m_views.positionSlider.SetPosition(0);
    m_views.gsensorCursor.SetPosition(0);
    m_views.gsensorCursor.SetStopped(true);
    m_views.primarySurface.Hide();
    m_views.partnerSurface.Hide();
}

void CPlaybackController::OnFast()
{
    StepRate(+1);
}

void CPlaybackController::OnSlow()
{
    StepRate(-1);
}

void CPlaybackController::OnLoop()
{
    m_autoNext = !m_autoNext;
}

// --- Speed ------------------------------------------------------------------

void CPlaybackController::StepRate(int step)
{
    m_rateIndex = std::clamp(m_rateIndex + step, 0, static_cast<int>(kRateSteps.size()) - 1);
    ApplyRate();
    ApplyRateMarquee();
}

// Normal speed, and its text taken off the pictures: a stopped or newly
// opened recording must not keep showing the speed it no longer plays at.
void CPlaybackController::ResetRate()
{
    m_rateIndex = kNormalRateIndex;
    ApplyRate();
    ApplyRateMarquee();
}

void CPlaybackController::ApplyRate()
{
    m_primary.SetRate(RateOf(m_rateIndex));
    m_partner.SetRate(RateOf(m_rateIndex));
    if (m_clock.IsRunning()) {
        const auto now = m_now();
        m_clock.Run(RateOf(m_rateIndex), now);
        ScheduleInstrumentTick(now);
    }
}

void CPlaybackController::ApplyRateMarquee()
{
    const RateStep& step = kRateSteps[static_cast<std::size_t>(m_rateIndex)];
    int width = 0;
    int height = 0;
    const int size = m_library.CurrentPictureSize(width, height) && height != 0 ? height / 10 : kDefaultMarqueeSize;
    const std::string text(step.label);
    const bool shown = step.rate != 1.0;
    m_primary.ShowMarquee(text, size, shown);
    m_partner.ShowMarquee(text, size, shown);
}

void CPlaybackController::RepeatRateMarquee()
{
    ApplyRateMarquee();
    m_marqueeTicks = kMarqueeRepeats;
    m_rateMarqueeTimer.start();
}

void CPlaybackController::OnRateMarqueeTick()
{
    ApplyRateMarquee();
    if (m_marqueeTicks > 0)
        --m_marqueeTicks;
    else
        m_rateMarqueeTimer.stop();
}

// --- Seeking and volume ---------------------------------------------------

std::optional<std::int64_t> CPlaybackController::PendingSeek() const
{
    const std::int64_t target = m_pendingSeekMs.load();
    return target == kNoSeek ? std::nullopt : std::optional(target);
}

// The seek timer runs from the first target on: the players hear of it
// half a second later, and of each later target at the next tick.
void CPlaybackController::RequestSeek(std::int64_t ms)
{
    m_pendingSeekMs = ms;
    if (!m_seekTimer.isActive())
        m_seekTimer.start();
}

void CPlaybackController::ClearPendingSeek()
{
    m_pendingSeekMs = kNoSeek;
}

std::optional<std::int64_t> CPlaybackController::SeekTargetOfSlider() const
{
    const std::int64_t length = m_primary.GetLength();
    if (length <= 0)
        return std::nullopt;
    // Whole milliseconds per slider step, as the slider has always mapped them.
    return m_views.positionSlider.Position() * (length / kPositionSliderRange);
}

void CPlaybackController::OnPositionScroll()
{
    if (const auto target = SeekTargetOfSlider()) {
        RequestSeek(*target);
        ResetInstrumentClock();
    }
}

void CPlaybackController::OnSeekRequest()
{
    const auto target = SeekTargetOfSlider();
    if (!target)
        return;
    RequestSeek(*target);
    ResetInstrumentClock();
    m_playingMs = *target;
    ShowTelemetryAt(*target);
}

// The players are told at most twice a second: each jump makes them
// reopen their stream, and the slider sends many targets while dragged. A
// tick without a target ends the timer until the next one.
void CPlaybackController::ApplyPendingSeek()
{
    const std::int64_t target = m_pendingSeekMs.exchange(kNoSeek);
    if (target == kNoSeek) {
        m_seekTimer.stop();
        return;
    }
    m_primary.SetTime(target);
    m_partner.SetTime(target);
    m_library.DrawDrivenRoute(target);
}

void CPlaybackController::OnVolumeChanged()
{
    // The slider's 0..100 spans up to twice the media's own loudness; the
    // partner stays silent so that one sound track is heard.
    m_primary.SetVolume(2 * m_views.volumeSlider.Position());
}

void CPlaybackController::OnMute(bool muted)
{
    m_primary.SetMute(muted);
}

// --- Instruments between time reports ---------------------------------------

double CPlaybackController::RecordMs() const
{
    const double perSecond = m_library.GpsRecordsPerSecond();
    return perSecond > 0 ? 1000.0 / perSecond : 1000.0;
}

// The player's time joins the clock, which carries it on while the primary plays.
void CPlaybackController::FollowTimeReport(std::int64_t ms)
{
    const auto now = m_now();
    m_clock.SetLimits(RecordMs(), kShortestReportStep.count() * RateOf(m_rateIndex));
    m_clock.Report(ms, now);
    m_clock.Run(m_primary.IsPlaying() ? RateOf(m_rateIndex) : 0.0, now);
    ShowClockTime(now);
    ScheduleInstrumentTick(now);
}

void CPlaybackController::OnInstrumentTick()
{
    const auto now = m_now();
    ShowClockTime(now);
    ScheduleInstrumentTick(now);
}

// The curve cursor follows every move of the time; speed, compass and map
// change only with the GPS record, which the library sees to.
void CPlaybackController::ShowClockTime(CPlayingClock::TimePoint now)
{
    const auto time = m_clock.TimeAt(now);
    if (!time)
        return;
    const auto ms = static_cast<std::int64_t>(*time);
    if (ms == m_shownMs)
        return;
    m_shownMs = ms;
    ShowTelemetryAt(ms);
}

// The next tick comes just after the time reaches the next record, or
// sooner for the curves' cursor while they are shown.
void CPlaybackController::ScheduleInstrumentTick(CPlayingClock::TimePoint now)
{
    if (!m_clock.IsRunning()) {
        m_instrumentTimer.stop();
        return;
    }
    const double time = *m_clock.TimeAt(now);
    const double recordMs = RecordMs();
    // A time held until the player's next report waits a whole record.
    const double untilNextMs = time == m_lastTickMs ? recordMs : (std::floor(time / recordMs) + 1) * recordMs - time;
    m_lastTickMs = time;
    const double untilRecordMs = std::ceil(untilNextMs / RateOf(m_rateIndex));
    // Only the curves' cursor moves between records; hidden, it needs no ticks.
    const double wallMs = m_views.window.GSensorPanelOn() ? std::min(untilRecordMs, kCursorStepMs) : untilRecordMs;
    m_instrumentTimer.start(std::chrono::milliseconds(static_cast<std::int64_t>(wallMs)));
}

void CPlaybackController::HoldInstrumentClock()
{
    m_clock.Hold(m_now());
    m_instrumentTimer.stop();
}

// After a stop, a jump, the end or another recording the time starts
// afresh from the next report, even one behind what was shown.
void CPlaybackController::ResetInstrumentClock()
{
    m_clock.Reset();
    m_shownMs = -1;
    m_lastTickMs = -1;
    m_instrumentTimer.stop();
}
