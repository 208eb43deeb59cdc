#pragma once

#include "export/ComposeAv.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// One camera's part of a recording: [fromMs, toMs) of the file in its own
// time, shown from `atTicks` of the composed video on. An empty path: the
// camera has no file there.
struct CameraPiece {
    std::filesystem::path path;
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    std::int64_t atTicks = 0;
};

// The pictures of one camera across its pieces, decoded in order, with
// timestamps in kComposeTimeBase counted from the start of the composed video.
// Each piece starts decoding at the key frame before its start, drops the
// frames before it (keeping the one shown at the start), and stops at its end. Where the camera has no picture (no
// file, or a file that ends early) it gives black pictures a few times a
// second: the composition waits for this camera's next picture, and a gap
// would make it hold every picture of the other camera until then.
class ComposeCamera {
public:
    explicit ComposeCamera(std::vector<CameraPiece> pieces);

    // The next picture without taking it; null after the last. Throws
    // std::runtime_error when a file cannot be read.
    const AVFrame* Peek();
    AvFrame Take();
    // The frame rate of the file being read; a common one before any is open.
    AVRational FrameRate() const;

private:
    bool OpenPiece();
    AvFrame DecodeNext();
    AvFrame Place(AvFrame frame);
    AvFrame DecodeFrame();
    AvFrame BlankUntilEnd();
    AvFrame ReadFrame();

    std::vector<CameraPiece> pieces_;
    std::size_t piece_ = 0;
    bool pieceOpen_ = false;
    InputFile input_;
    AvCodecContext decoder_;
    int stream_ = -1;
    Packet packet_;
    AvFrame early_;  // the last picture before the piece's start
    AvFrame later_;  // the first picture after it, when `early_` went first
    bool draining_ = false;
    bool decoded_ = false;  // the piece's file gave all it has
    std::int64_t lastTicks_ = -1;
    AvFrame next_;
    // The size of this camera's pictures seen so far, for its black ones.
    int width_ = 0;
    int height_ = 0;
    AVRational aspect_{0, 1};
};
