#pragma once

#include <string>

class IMediaPlayer;

// The main window's two players: the primary with the chosen recording and
// the partner with the second camera's. Besides what playback asks of them,
// the window needs the primary's snapshot.
class IPlayerPair {
public:
    virtual ~IPlayerPair() = default;

    virtual IMediaPlayer& Primary() = 0;
    virtual IMediaPlayer& Partner() = 0;
    // Writes the primary's picture on show; the extension picks the format.
    // False when nothing was written.
    virtual bool TakeSnapshot(const std::string& utf8Path) = 0;
    // Ends the players and their event threads; nothing reports afterwards.
    virtual void Destroy() = 0;
};
