/*
 * Fakes for every interface CPlaybackController drives, each recording what it was asked so tests
 * can inspect it afterwards. Calls whose order matters append named entries to one shared Journal,
 * and tests compare the positions of those entries. PlaybackRig builds a controller over two
 * FakePlayers, a FakeLibrary, a FakeWindow and the view fakes, with the settle wait and the
 * monotonic clock replaced by lambdas the test controls. When a FakePlayer is not usable, most of
 * its calls return early and leave no trace.
 */
#pragma once

#include "playback/CPlaybackController.h"

#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Recording stand-ins for everything the playback logic drives. The calls
// that matter for ordering go to one shared journal.
struct Journal {
    std::vector<std::string> entries;

    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    bool Has(const std::string& entry) const { return IndexOf(entry) >= 0; }
    // Position of the first such entry, -1 when absent.
    int IndexOf(const std::string& entry) const
    {
        // Finds the earliest match, so a repeated entry is compared by its first appearance.
        const auto it = std::find(entries.begin(), entries.end(), entry);
        return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
    }
    void Clear() { entries.clear(); }
};

struct ShownMarquee {
    std::string text;
    int size = 0;
    bool enable = false;
};

// Keeps the same books as the real adapter (playing, paused, neither after
// Stop; a new run at each OpenMedia, Stop and Recreate) and, like it, does
// nothing without the video library.
class FakePlayer final : public IMediaPlayer {
public:
    // The name prefixes each journal entry, as in "primary.Play".
    FakePlayer(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}

    // Fields are public so tests can set them up and read them back directly.
    bool usable = true;
    bool playing = false;
    bool paused = true;
    // Bumped by OpenMedia, by Stop and by a successful Recreate while usable; Raise stamps each
    // event with the value it has at that moment.
    std::uint64_t generation = 0;
    std::int64_t length = 60'000;
    QWidget* window = nullptr;
    void* context = nullptr;
    PlayerEventCallback callback = nullptr;
    std::string mediaPath;
    std::optional<int> volume;
    std::optional<float> rate;
    std::optional<bool> muted;
    std::vector<std::int64_t> seeks;
    std::vector<ShownMarquee> marquees;

    // What the video library's thread would report about the current run.
    void Raise(int type, std::int64_t newTime = 0) const
    {
        callback(CPlayerEvent{type, newTime, generation}, context);
    }

    bool IsUsable() const override { return usable; }
    bool IsPlaying() const override { return playing; }
    bool IsPaused() const override { return paused; }
    std::uint64_t Generation() const override { return generation; }
    int Recreate(int argumentSet) override
    {
        // Journalled before the usable check, so even a refused Recreate leaves an entry.
        Note("Recreate " + std::to_string(argumentSet));
        // Fails when unusable or when no media has been opened; success leaves the player neither
        // playing nor paused, unbound from its window and with nothing opened.
        if (!usable || mediaPath.empty())
            return 0;
        mediaPath.clear();
        window = nullptr;
        playing = false;
        paused = false;
        ++generation;
        return 1;
    }
    void BindWindow(QWidget* surface) override
    {
        // An unusable player keeps whatever window it had.
        if (usable)
            window = surface;
    }
    void AttachEvents(void* eventContext, PlayerEventCallback eventCallback) override
    {
        context = eventContext;
        callback = eventCallback;
    }
    void OpenMedia(const std::string& utf8Path) override
    {
        if (!usable)
            return;
        Note("OpenMedia " + utf8Path);
        mediaPath = utf8Path;
        ++generation;
    }
    void Play() override { SetState("Play", true, false); }
    void Pause() override { SetState("Pause", false, true); }
    void Stop() override
    {
        // Leaves both flags false, the state that is neither playing nor paused.
        SetState("Stop", false, false);
        if (usable)
            ++generation;
    }
    // -1 is the length reported when unusable.
    std::int64_t GetLength() const override { return usable ? length : -1; }
    void SetTime(std::int64_t ms) override
    {
        if (usable)
            seeks.push_back(ms);
    }
    void SetRate(float newRate) override
    {
        if (usable)
            rate = newRate;
    }
    void SetVolume(int newVolume) override
    {
        if (usable)
            volume = newVolume;
    }
    void SetMute(bool mute) override
    {
        if (usable)
            muted = mute;
    }
    int ShowMarquee(const std::string& text, int size, bool enable) override
    {
        if (!usable)
            return 0;
        marquees.push_back({text, size, enable});
        return 1;
    }

private:
    void Note(const std::string& what) { m_journal.Add(m_name + "." + what); }
    void SetState(const char* what, bool nowPlaying, bool nowPaused)
    {
        // Checked before Note, so an unusable player's Play, Pause or Stop leaves no journal entry
        // and no change of state.
        if (!usable)
            return;
        Note(what);
        playing = nowPlaying;
        paused = nowPaused;
    }

    std::string m_name;
    Journal& m_journal;
};

// One entry per UpdateTelemetry call: the time asked for and which panels were to be drawn.
struct TelemetryCall {
    std::int64_t ms;
    bool curveShown;
    bool mapShown;
};

class FakeLibrary final : public IPlaybackLibrary {
public:
    explicit FakeLibrary(Journal& journal) : m_journal(journal) {}

    std::vector<std::string> files;
    std::vector<int> groupFirstFiles;
    std::set<int> damaged;
    // -1 until SelectFile or SelectGroup picks a file.
    int currentFile = -1;
    int pictureHeight = 0;
    bool pictureKnown = true;
    double gpsRecordsPerSecond = 10;
    bool telemetryReadable = true;
    // The stretch of playing time [noFixFrom, noFixUntil) has no GPS fix.
    std::int64_t noFixFrom = 0;
    std::int64_t noFixUntil = 0;
    std::vector<TelemetryCall> telemetry;
    std::vector<std::int64_t> drivenRoutes;

    int FileCount() const override { return static_cast<int>(files.size()); }
    int CurrentFile() const override { return currentFile; }
    int SelectFile(int index) override
    {
        if (index < 0 || index >= FileCount())
            return 0;
        m_journal.Add("library.SelectFile " + std::to_string(index));
        currentFile = index;
        return 1;
    }
    int SelectGroup(int group) override
    {
        if (group < 0 || group >= static_cast<int>(groupFirstFiles.size()))
            return 0;
        m_journal.Add("library.SelectGroup " + std::to_string(group));
        // A group selects its first file, so currentFile changes as though that file had been
        // picked.
        currentFile = groupFirstFiles[static_cast<std::size_t>(group)];
        return 1;
    }
    int OpenTelemetry(int index) override
    {
        // Every attempt is journalled, including those that fail because telemetryReadable is
        // false.
        m_journal.Add("library.OpenTelemetry " + std::to_string(index));
        return telemetryReadable ? 1 : 0;
    }
    // Uses at(), so an index outside files throws std::out_of_range.
    std::string FilePath(int index) const override { return files.at(static_cast<std::size_t>(index)); }
    bool IsPlayable(int index) const override { return damaged.count(index) == 0; }
    int UpdateTelemetry(std::int64_t ms, bool curveShown, bool mapShown) override
    {
        telemetry.push_back({ms, curveShown, mapShown});
        // Reports no fix inside the half-open stretch: with 2,000 to 5,000, a call at 4,999
        // returns 0 and one at 5,000 returns 1; both default to 0, an empty stretch.
        return ms >= noFixFrom && ms < noFixUntil ? 0 : 1;
    }
    int DrawDrivenRoute(std::int64_t ms) override
    {
        drivenRoutes.push_back(ms);
        return 1;
    }
    double GpsRecordsPerSecond() const override { return gpsRecordsPerSecond; }
    int CurrentPictureSize(int& width, int& height) override
    {
        if (!pictureKnown || files.empty())
            return 0;
        // The width follows from the height at 16:9, so 1,080 gives 1,920; the default height of 0
        // reports a 0×0 picture as known.
        width = pictureHeight * 16 / 9;
        height = pictureHeight;
        return 1;
    }

private:
    Journal& m_journal;
};

struct FakeButton final : IAltImageButton {
    // Optional fields stay empty until called, so tests can tell never called from called with
    // false.
    std::optional<bool> altShown;
    void SetAltShown(bool shown) override { altShown = shown; }
};

struct FakeGpsIndicator final : IGpsIndicator {
    std::optional<bool> fix;
    void SetFix(bool hasFix) override { fix = hasFix; }
};

struct FakeCursor final : IGSensorCursor {
    std::optional<std::int64_t> position;
    std::optional<bool> stopped;
    void SetPosition(std::int64_t ms) override { position = ms; }
    void SetStopped(bool isStopped) override { stopped = isStopped; }
};

class FakeSurface final : public IVideoSurface {
public:
    FakeSurface(std::string name, Journal& journal, QWidget* nativeWindow)
        : window(nativeWindow), m_name(std::move(name)), m_journal(journal)
    {
    }

    QWidget* window;
    bool shown = false;

    QWidget* Window() override { return window; }
    void Show() override
    {
        // Only Show is journalled; Hide just clears the flag.
        m_journal.Add(m_name + ".Show");
        shown = true;
    }
    void Hide() override { shown = false; }

private:
    std::string m_name;
    Journal& m_journal;
};

struct FakeSlider final : ISlider {
    int position = 0;
    int Position() const override { return position; }
    void SetPosition(int newPosition) override { position = newPosition; }
};

class FakeWindow final : public IPlaybackWindow {
public:
    explicit FakeWindow(Journal& journal) : m_journal(journal) {}

    bool gsensorPanelOn = true;
    bool mapPanelOn = false;
    // Errors and warnings are counted rather than journalled, while read errors go to the journal
    // with their path.
    int playerErrors = 0;
    int unusableWarnings = 0;

    bool GSensorPanelOn() const override { return gsensorPanelOn; }
    bool MapPanelOn() const override { return mapPanelOn; }
    void FitVideoSurfaces() override { m_journal.Add("window.FitVideoSurfaces"); }
    void ShowPlayerError() override { ++playerErrors; }
    void WarnPlayerUnusable() override { ++unusableWarnings; }
    void ShowReadError(const std::string& path) override { m_journal.Add("window.ShowReadError " + path); }

private:
    Journal& m_journal;
};

// A main window's worth of fakes around one controller. The settle waits
// are recorded instead of slept, and the monotonic clock is `now`, moved by
// the test.
struct PlaybackRig {
    // Members are built in declaration order, so the journal comes before everything that keeps a
    // reference to it, and the controller comes last, after all it is given.
    Journal journal;
    FakePlayer primary{"primary", journal};
    FakePlayer partner{"partner", journal};
    FakeLibrary library{journal};
    FakeWindow window{journal};
    FakeButton playButton;
    FakeGpsIndicator gpsIndicator;
    FakeCursor cursor;
    QWidget primaryWindow;
    QWidget partnerWindow;
    FakeSurface primarySurface{"primarySurface", journal, &primaryWindow};
    FakeSurface partnerSurface{"partnerSurface", journal, &partnerWindow};
    FakeSlider positionSlider;
    FakeSlider volumeSlider;
    // The test moves time by assigning to now; it starts at the clock's default time point.
    CPlayingClock::TimePoint now{};
    // The wait lambda journals "wait 250" for a 250 ms settle instead of sleeping, and the clock
    // lambda returns now.
    CPlaybackController controller{
        primary, partner, library,
        CPlaybackViews{window, playButton, gpsIndicator, cursor, primarySurface, partnerSurface, positionSlider,
                       volumeSlider},
        [this](std::chrono::milliseconds wait) { journal.Add("wait " + std::to_string(wait.count())); },
        [this] { return now; }};
};
