/*
 * Encodes composed pictures to H.264 with libx264 and writes them into an MP4 file. The
 * constructor takes size, pixel format, aspect and time base from the filter graph's sink, opens
 * the encoder and writes the header. Encode is then called for each picture in order, and Finish
 * once at the end to drain the encoder and write the trailer. WritePackets, shared by both, moves
 * every packet the encoder has ready into the file.
 */
#include "export/ComposeEncoder.h"

extern "C" {
#include <libavfilter/buffersink.h>
}

#include <stdexcept>

namespace {

// libx264's default visual quality.
constexpr const char* kCrf = "23";
// A key frame every two seconds, so that players can seek in the clip.
constexpr int kKeyFrameSeconds = 2;

} // namespace

// Balanced and Small get slower presets than any other quality, which falls to ultrafast.
const char* EncoderPreset(ExportQuality quality)
{
    switch (quality) {
    case ExportQuality::Balanced:
        return "superfast";
    case ExportQuality::Small:
        return "veryfast";
    default:
        return "ultrafast";
    }
}

ComposeEncoder::ComposeEncoder(const std::filesystem::path& output, const AVFilterContext& sink,
                               AVRational frameRate, ExportQuality quality)
    : packet_(NewPacket())
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        throw std::runtime_error("the H.264 encoder libx264 is missing");
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_)
        throw std::bad_alloc();
    encoder_->width = av_buffersink_get_w(&sink);
    encoder_->height = av_buffersink_get_h(&sink);
    encoder_->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(&sink));
    encoder_->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(&sink);
    encoder_->time_base = av_buffersink_get_time_base(&sink);
    encoder_->framerate = frameRate;
    // The key frame interval in frames, truncated: 30/1 gives 60, and 30000/1001 gives 59. A zero
    // or negative denominator leaves 0.
    encoder_->gop_size = frameRate.den > 0 ? kKeyFrameSeconds * frameRate.num / frameRate.den : 0;
    encoder_->thread_count = 0;
    // The length of one frame in the encoder's time base; for example, 30/1 with a 1/90000 base
    // gives 3000.
    frameTicks_ = frameRate.num > 0 ? av_rescale_q(1, av_inv_q(frameRate), encoder_->time_base) : 0;

    const std::string name = output.string();
    ThrowOnAvError(avformat_alloc_output_context2(&output_, nullptr, "mp4", name.c_str()), name);
    if (output_->oformat->flags & AVFMT_GLOBALHEADER)
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", EncoderPreset(quality), 0);
    av_dict_set(&options, "crf", kCrf, 0);
    // The option dictionary is freed before the result is checked, so a failed open still releases
    // it.
    const int opened = avcodec_open2(encoder_.get(), codec, &options);
    av_dict_free(&options);
    ThrowOnAvError(opened, "H.264 encoder");

    stream_ = avformat_new_stream(output_, nullptr);
    if (!stream_)
        throw std::bad_alloc();
    ThrowOnAvError(avcodec_parameters_from_context(stream_->codecpar, encoder_.get()), name);
    stream_->time_base = encoder_->time_base;
    stream_->avg_frame_rate = frameRate;
    ThrowOnAvError(avio_open(&output_->pb, name.c_str(), AVIO_FLAG_WRITE), name);
    AVDictionary* muxing = nullptr;
    // faststart moves the index to the front of the file when the trailer is written.
    av_dict_set(&muxing, "movflags", "+faststart", 0);
    const int written = avformat_write_header(output_, &muxing);
    av_dict_free(&muxing);
    ThrowOnAvError(written, name);
}

ComposeEncoder::~ComposeEncoder()
{
    // Releases the file and the muxer when construction or Finish did not get that far; after
    // Finish, avio_closep has already cleared pb.
    if (output_) {
        avio_closep(&output_->pb);
        avformat_free_context(output_);
    }
}

void ComposeEncoder::Encode(AVFrame& frame)
{
    // The picture types the decoder found are no orders for this encoder.
    frame.pict_type = AV_PICTURE_TYPE_NONE;
    ThrowOnAvError(avcodec_send_frame(encoder_.get(), &frame), "H.264 encoder");
    WritePackets();
}

void ComposeEncoder::Finish()
{
    // A null frame puts the encoder into draining, so the following WritePackets gets the pictures
    // it still holds, up to AVERROR_EOF.
    ThrowOnAvError(avcodec_send_frame(encoder_.get(), nullptr), "H.264 encoder");
    WritePackets();
    ThrowOnAvError(av_write_trailer(output_), "finishing the video");
    ThrowOnAvError(avio_closep(&output_->pb), "closing the video");
}

void ComposeEncoder::WritePackets()
{
    for (;;) {
        const int got = avcodec_receive_packet(encoder_.get(), packet_.get());
        // EAGAIN means the encoder wants more pictures and EOF that draining is done; either one
        // ends this round.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return;
        ThrowOnAvError(got, "H.264 encoder");
        // Each picture lasts one frame time, which makes the last one end with the range.
        packet_->duration = frameTicks_;
        packet_->stream_index = stream_->index;
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        ThrowOnAvError(av_interleaved_write_frame(output_, packet_.get()), "writing the video");
    }
}
