#pragma once

#include "playback/CLibVlcModule.h"
#include "playback/CVideoFrames.h"
#include "playback/IMediaPlayer.h"

#include <atomic>
#include <string>

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;
struct libvlc_event_manager_t;
struct libvlc_event_t;

// One player of the video library, drawing into a native child window on
// an X11 display and handing its pictures to us to paint elsewhere.
// Without the library every operation does nothing and the time queries
// answer -1.
class CMediaPlayer final : public IMediaPlayer {
public:
    CMediaPlayer() = default;
    ~CMediaPlayer() override;
    CMediaPlayer(const CMediaPlayer&) = delete;
    CMediaPlayer& operator=(const CMediaPlayer&) = delete;

    void Create();
    void Destroy();

    bool IsUsable() const override { return m_usable; }
    bool IsPlaying() const override { return m_playing; }
    bool IsPaused() const override { return m_paused; }
    std::uint64_t Generation() const override { return m_generation.load(); }
    int ArgumentSet() const { return m_argumentSet; }
    float Rate() const { return m_rate; }
    const std::string& MediaPath() const { return m_mediaPath; }

    int Recreate(int argumentSet) override;
    // On an X11 display makes `surface` a native window and gives it to the
    // library to draw in; elsewhere paints the library's pictures into it.
    void BindWindow(QWidget* surface) override;
    void AttachEvents(void* context, PlayerEventCallback callback) override;

    void OpenMedia(const std::string& utf8Path) override;
    void Play() override;
    void Pause() override;
    void Stop() override;

    std::int64_t GetLength() const override;
    std::int64_t GetTime() const;
    // The library's own volume, -1 without the library.
    int GetVolume() const;
    void SetTime(std::int64_t ms) override;
    void SetRate(float rate) override;
    void SetVolume(int volume) override;
    void SetMute(bool mute) override;

    // True once the library has a picture to show (its video output exists).
    bool HasVideoOutput() const;
    // Writes the picture on show, at its own size: PNG for a ".png" name,
    // JPEG for any other. False when no file was written.
    bool TakeSnapshot(const std::string& utf8Path);
    int ShowMarquee(const std::string& text, int size, bool enable) override;

private:
    bool CreatePlayer();
    void AttachLibraryEvents();
    void ReleaseMedia();
    void ReleasePlayer();
    void DrawThroughFrames(QWidget* surface);
    bool WriteSnapshot(const std::string& utf8Path);
    static void Relay(const libvlc_event_t* event, void* self);

    libvlc_instance_t* m_instance = nullptr;
    libvlc_media_player_t* m_player = nullptr;
    libvlc_media_t* m_media = nullptr;
    libvlc_event_manager_t* m_eventManager = nullptr;
    void* m_eventContext = nullptr;
    PlayerEventCallback m_eventCallback = nullptr;
    CLibVlcModule m_module;
    CVideoFrames m_frames;
    std::string m_mediaPath;
    bool m_usable = false;
    bool m_playing = false;
    bool m_paused = true;
    int m_argumentSet = 0;
    int m_volume = 200;
    float m_rate = 1.0f;
    // Read by the library's thread as it relays a report.
    std::atomic<std::uint64_t> m_generation = 0;
};
