#pragma once

#include "export/ComposeAv.h"
#include "export/ExportRequest.h"

#include <filesystem>

// H.264 with libx264 into an MP4 whose index sits at the front, so that a
// browser can start playing it before it has it all.
class ComposeEncoder {
public:
    // Opens the file for pictures like the graph's output; throws
    // std::runtime_error when the encoder or the file cannot be opened.
    ComposeEncoder(const std::filesystem::path& output, const AVFilterContext& sink, AVRational frameRate,
                   ExportQuality quality);
    ~ComposeEncoder();
    ComposeEncoder(const ComposeEncoder&) = delete;
    ComposeEncoder& operator=(const ComposeEncoder&) = delete;

    void Encode(AVFrame& frame);
    // Writes what the encoder still holds and the index.
    void Finish();

private:
    void WritePackets();

    AvCodecContext encoder_;
    AVFormatContext* output_ = nullptr;
    AVStream* stream_ = nullptr;
    Packet packet_;
    std::int64_t frameTicks_ = 0;
};

// libx264's preset for each quality; the default keeps twice real time on
// two cores.
const char* EncoderPreset(ExportQuality quality);
