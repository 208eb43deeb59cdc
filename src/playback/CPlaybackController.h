#pragma once

#include "playback/CPlayingClock.h"
#include "playback/IMediaPlayer.h"
#include "playback/IPlaybackLibrary.h"
#include "playback/PlaybackViews.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// How a recording comes to be started; each start differs in whether the
// players are stopped first, the surface shown, the busy guard raised and
// the rate text put up again.
enum class StartVariant {
    Open,      // OPEN of a disk or a file: the first file
    Deferred,  // OPEN of a folder, half a second after the scan
    Group,     // a group double-clicked
    File,      // a file double-clicked
    Next,      // the end of a recording, the next one
    Wrap,      // the end of the last recording, the first one again
};

// The main window's playback: the primary player with the recording the
// user chose, the partner player with the second camera's recording beside
// it, the transport commands, seeking and volume, the time-driven telemetry
// display and what happens at the end of a recording.
//
// Runs on the window thread. The players' event threads reach it only by
// queued calls and through the pending seek, so the players must be
// destroyed before it. Their reports carry the run of the player they
// belong to; one whose run has ended by the time it arrives is dropped.
// Each timer runs only while it has work to do.
class CPlaybackController : public QObject {
    Q_OBJECT

public:
    // Blocks the window thread for a while so the video library can settle.
    using SettleWait = std::function<void(std::chrono::milliseconds)>;
    // The monotonic clock the instruments follow between time reports.
    using Now = std::function<CPlayingClock::TimePoint()>;

    CPlaybackController(IMediaPlayer& primary, IMediaPlayer& partner, IPlaybackLibrary& library,
                        const CPlaybackViews& views, SettleWait settle = SleepOnWindowThread,
                        Now now = std::chrono::steady_clock::now, QObject* parent = nullptr);
    ~CPlaybackController() override;

    // At window initialisation: binds each usable player to its surface and
    // listens to it (warning about each unusable one), sets normal speed,
    // the primary's volume to 200 and the partner's to 0.
    void InitPlayback();

    void StartFile(int index, StartVariant variant);
    // Plays the second camera's recording of `path` beside it, or clears the
    // partner player when there is none.
    void StartPartner(const std::string& path);
    // After the library renamed or deleted recordings: the players take the
    // playing recording up under its new name, where they were, or stop and
    // drop it when it is gone.
    void FollowPlayingFile();

    // The open command's share: forget a seek not yet applied, stop both
    // players and return to normal speed.
    void PrepareOpen();
    // Starts file `index` with StartVariant::Deferred about half a second from now.
    void DeferStart(int index);
    bool IsBusyOpening() const { return m_busyOpening; }
    // Raised while an open or a list start waits for its first time report;
    // lowered by that report or after 100 s at the latest.
    void SetBusyOpening(bool busy);

    void OnPlay();
    void OnStop();
    void OnFast();
    void OnSlow();
    void OnLoop();
    void OnMute(bool muted);
    void OnPositionScroll();
    // The position slider moving: besides the new target, the instruments
    // and the map follow it at once.
    void OnSeekRequest();
    void OnVolumeChanged();
    void OnPlayGroup(int group);
    void OnPlayFile(int index);
    // Plays file `index` (and its second camera) from playing time `ms`: the
    // playing file jumps there and plays on (a paused one too), another one
    // starts and jumps there with its first time report. Ignored while a
    // start waits for its first report.
    void PlayFileFrom(int index, std::int64_t ms);
    // The playing time last reported or jumped to, in ms.
    std::int64_t PlayingMs() const { return m_playingMs; }

    int RateIndex() const { return m_rateIndex; }
    bool AutoNext() const { return m_autoNext; }
    std::optional<std::int64_t> PendingSeek() const;
    const std::string& CurrentPath() const { return m_currentPath; }

    // Repeats the rate text while a newly opened media may still lose it.
    const QTimer& RateMarqueeTimer() const { return m_rateMarqueeTimer; }
    // Hands a waiting jump to the players, at most twice a second.
    const QTimer& SeekTimer() const { return m_seekTimer; }
    const QTimer& DeferredStartTimer() const { return m_deferredStartTimer; }
    // Lowers the busy-opening guard when no first time report came.
    const QTimer& BusyOpeningTimer() const { return m_busyOpeningTimer; }
    // Moves the instruments on between time reports, at every GPS record
    // and often enough for the curve cursor to glide; runs only while the
    // primary plays.
    const QTimer& InstrumentTimer() const { return m_instrumentTimer; }

    static void SleepOnWindowThread(std::chrono::milliseconds duration);

private:
    // Seek targets are never negative, so this can stand for "no seek waiting".
    static constexpr std::int64_t kNoSeek = -1;
    static constexpr int kPositionSliderRange = 1000;

    static void OnPrimaryEvent(const CPlayerEvent& event, void* self);
    static void OnPartnerEvent(const CPlayerEvent& event, void* self);

    void BindPlayer(IMediaPlayer& player, IVideoSurface& surface, PlayerEventCallback callback);
    template <typename Handler>
    void PostReport(std::uint64_t generation, Handler handler);
    bool IsCurrentReport(std::uint64_t generation) const;
    void OnOpeningOrStopped(const CPlayerEvent& event);
    void OnPlayState(bool playing);
    void OnTimeChanged(std::int64_t ms);
    void OnEndReached();
    void RewindAndHold();
    void RequestSeek(std::int64_t ms);
    void ClearPendingSeek();
    void ShowTelemetryAt(std::int64_t ms);
    void MoveSliderTo(std::int64_t ms);
    void ApplyPendingSeek();
    void StartDeferredFile();
    std::optional<std::int64_t> SeekTargetOfSlider() const;

    double RecordMs() const;
    void FollowTimeReport(std::int64_t ms);
    void OnInstrumentTick();
    void ShowClockTime(CPlayingClock::TimePoint now);
    void ScheduleInstrumentTick(CPlayingClock::TimePoint now);
    void HoldInstrumentClock();
    void ResetInstrumentClock();

    void PlayPrimary();
    void PlayPartner();
    std::string FindPartner(const std::string& path);
    void OpenPartnerMedia(const std::string& partnerPath);
    void FollowRename(const std::string& path);
    void ForgetMedia();

    void ResetRate();
    void StepRate(int step);
    void ApplyRate();
    void ApplyRateMarquee();
    void RepeatRateMarquee();
    void OnRateMarqueeTick();

    void ConnectTimers();

    IMediaPlayer& m_primary;
    IMediaPlayer& m_partner;
    IPlaybackLibrary& m_library;
    CPlaybackViews m_views;
    SettleWait m_settle;
    Now m_now;

    int m_rateIndex;
    bool m_autoNext = true;
    int m_marqueeTicks = 0;
    int m_deferredStartIndex = -1;
    std::string m_currentPath;
    QTimer m_rateMarqueeTimer;
    QTimer m_seekTimer;
    QTimer m_deferredStartTimer;
    QTimer m_busyOpeningTimer;
    QTimer m_instrumentTimer;
    bool m_busyOpening = false;
    std::int64_t m_playingMs = 0;
    // Where a file started from a moment (PlayFileFrom, a rename followed)
    // goes once it plays.
    std::int64_t m_seekOnStartMs = kNoSeek;

    // The playing time the instruments follow between time reports, the
    // time they show and the time at the last tick.
    CPlayingClock m_clock;
    std::int64_t m_shownMs = -1;
    double m_lastTickMs = -1;

    // Read by the primary's event thread: no time is reported while a jump waits.
    std::atomic<std::int64_t> m_pendingSeekMs;
};
