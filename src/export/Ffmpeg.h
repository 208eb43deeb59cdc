#pragma once

// FFmpeg's C headers for the export's C++ code.
#ifndef __STDC_CONSTANT_MACROS
#define __STDC_CONSTANT_MACROS
#endif
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <memory>
#include <string>

// av_err2str is a compound literal C++ cannot take.
std::string AvErrorText(int code);

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
using InputFile = std::unique_ptr<AVFormatContext, InputCloser>;

// Opens a media file and reads its stream facts; empty with `error` set when it cannot.
InputFile OpenMediaInput(const std::string& path, std::string& error);

struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;
