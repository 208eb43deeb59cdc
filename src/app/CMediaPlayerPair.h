#pragma once

#include "app/IPlayerPair.h"
#include "playback/CMediaPlayer.h"

// The two players of the video library, made primary first.
class CMediaPlayerPair final : public IPlayerPair {
public:
    CMediaPlayerPair();
    ~CMediaPlayerPair() override;

    IMediaPlayer& Primary() override { return m_primary; }
    IMediaPlayer& Partner() override { return m_partner; }
    bool TakeSnapshot(const std::string& utf8Path) override;
    void Destroy() override;

private:
    CMediaPlayer m_primary;
    CMediaPlayer m_partner;
};
