#pragma once

// Owners of the FFmpeg objects the composed video needs beyond the
// export's own, and the one way its steps fail.

#include "export/Ffmpeg.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <string>

struct AvFrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct AvCodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct AvFilterGraphFree {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};

using AvFrame = std::unique_ptr<AVFrame, AvFrameFree>;
using AvCodecContext = std::unique_ptr<AVCodecContext, AvCodecContextFree>;
using AvFilterGraph = std::unique_ptr<AVFilterGraph, AvFilterGraphFree>;

// The composed video's clock: 90 kHz, as video streams count.
inline constexpr AVRational kComposeTimeBase{1, 90000};

// Throws std::runtime_error "what: the library's words" for a negative code.
void ThrowOnAvError(int code, const std::string& what);

// A new frame or packet; throws std::bad_alloc when there is no memory.
AvFrame NewFrame();
Packet NewPacket();
