#include "export/ComposeCamera.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
}

#include <stdexcept>
#include <utility>

namespace {

constexpr AVRational kMilliseconds{1, 1000};
// Black pictures stand in for a missing one at this interval.
constexpr std::int64_t kBlankStepTicks = 90000 / 5;
// Before any real picture tells the camera's size.
constexpr int kBlankWidth = 640;
constexpr int kBlankHeight = 360;

std::int64_t MsToTicks(std::int64_t ms) { return av_rescale_q(ms, kMilliseconds, kComposeTimeBase); }

AvFrame BlackFrame(int width, int height, AVRational aspect, std::int64_t ticks)
{
    AvFrame frame = NewFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->sample_aspect_ratio = aspect;
    ThrowOnAvError(av_frame_get_buffer(frame.get(), 0), "black picture");
    const ptrdiff_t linesizes[4] = {frame->linesize[0], frame->linesize[1], frame->linesize[2], 0};
    ThrowOnAvError(av_image_fill_black(frame->data, linesizes, AV_PIX_FMT_YUV420P, AVCOL_RANGE_MPEG, width, height),
          "black picture");
    frame->pts = ticks;
    return frame;
}

} // namespace

ComposeCamera::ComposeCamera(std::vector<CameraPiece> pieces) : pieces_(std::move(pieces)), packet_(NewPacket()) {}

const AVFrame* ComposeCamera::Peek()
{
    if (!next_)
        next_ = ReadFrame();
    return next_.get();
}

AvFrame ComposeCamera::Take()
{
    Peek();
    return std::move(next_);
}

AVRational ComposeCamera::FrameRate() const
{
    if (input_) {
        const AVStream* stream = input_->streams[stream_];
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            return stream->avg_frame_rate;
        if (stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0)
            return stream->r_frame_rate;
    }
    return {30, 1};
}

AvFrame ComposeCamera::ReadFrame()
{
    while (piece_ < pieces_.size()) {
        if (!pieceOpen_ && !OpenPiece())
            decoded_ = true;
        if (!decoded_)
            if (AvFrame frame = DecodeNext())
                return frame;
        if (AvFrame blank = BlankUntilEnd())
            return blank;
        input_.reset();
        decoder_.reset();
        pieceOpen_ = false;
        ++piece_;
    }
    return nullptr;
}

// False when the piece has no file.
bool ComposeCamera::OpenPiece()
{
    const CameraPiece& piece = pieces_[piece_];
    pieceOpen_ = true;
    draining_ = false;
    decoded_ = false;
    early_.reset();
    later_.reset();
    if (piece.path.empty())
        return false;
    const std::string name = piece.path.string();
    std::string error;
    input_ = OpenMediaInput(name, error);
    if (!input_)
        throw std::runtime_error(error);
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    ThrowOnAvError(stream_, name + ": no video");
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_)
        throw std::bad_alloc();
    // Only the picture is decoded; the demuxer need not hand over the rest.
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (static_cast<int>(i) != stream_)
            input_->streams[i]->discard = AVDISCARD_ALL;
    const AVStream* stream = input_->streams[stream_];
    ThrowOnAvError(avcodec_parameters_to_context(decoder_.get(), stream->codecpar), name);
    decoder_->thread_count = 0;  // one per core; the C API's default is a single thread
    decoder_->pkt_timebase = stream->time_base;
    ThrowOnAvError(avcodec_open2(decoder_.get(), codec, nullptr), name);
    if (piece.fromMs > 0) {
        const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        const std::int64_t target = start + av_rescale_q(piece.fromMs, kMilliseconds, stream->time_base);
        ThrowOnAvError(av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD), name + ": seek");
    }
    return true;
}

// The next picture of the open file within the piece, or null when it has
// no more. A cut between two pictures starts with the one shown at that
// moment, moved to the cut.
AvFrame ComposeCamera::DecodeNext()
{
    if (later_)
        return Place(std::move(later_));
    const CameraPiece& piece = pieces_[piece_];
    const std::int64_t fromTicks = MsToTicks(piece.fromMs);
    while (AvFrame frame = DecodeFrame()) {
        // Pictures leave the decoder in display order: none after this one belongs to the piece.
        if (frame->pts >= MsToTicks(piece.toMs))
            break;
        if (frame->pts < fromTicks) {
            early_ = std::move(frame);
            continue;
        }
        if (early_ && frame->pts > fromTicks) {
            later_ = std::move(frame);
            break;
        }
        early_.reset();
        return Place(std::move(frame));
    }
    if (early_) {
        early_->pts = fromTicks;
        return Place(std::move(early_));
    }
    decoded_ = true;
    return nullptr;
}

// A picture with its time in the file turned into the composed video's time.
AvFrame ComposeCamera::Place(AvFrame frame)
{
    const CameraPiece& piece = pieces_[piece_];
    frame->pts = piece.atTicks + frame->pts - MsToTicks(piece.fromMs);
    width_ = frame->width;
    height_ = frame->height;
    aspect_ = frame->sample_aspect_ratio;
    lastTicks_ = frame->pts;
    return frame;
}

// The file's next picture with its time in the file (in kComposeTimeBase),
// or null at its end.
AvFrame ComposeCamera::DecodeFrame()
{
    const AVStream* stream = input_->streams[stream_];
    const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const std::string name = pieces_[piece_].path.string();
    AvFrame frame = NewFrame();
    for (;;) {
        const int received = avcodec_receive_frame(decoder_.get(), frame.get());
        if (received == 0) {
            const std::int64_t pts = frame->best_effort_timestamp == AV_NOPTS_VALUE ? start : frame->best_effort_timestamp;
            frame->pts = av_rescale_q(pts - start, stream->time_base, kComposeTimeBase);
            return frame;
        }
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && draining_))
            return nullptr;
        if (received != AVERROR(EAGAIN))
            ThrowOnAvError(received, name + ": decoding");
        const int read = av_read_frame(input_.get(), packet_.get());
        if (read == AVERROR_EOF) {
            draining_ = true;
            ThrowOnAvError(avcodec_send_packet(decoder_.get(), nullptr), name + ": decoding");
            continue;
        }
        ThrowOnAvError(read, name);
        if (packet_->stream_index == stream_)
            ThrowOnAvError(avcodec_send_packet(decoder_.get(), packet_.get()), name + ": decoding");
        av_packet_unref(packet_.get());
    }
}

// Black pictures from the last one shown to the end of the piece.
AvFrame ComposeCamera::BlankUntilEnd()
{
    const CameraPiece& piece = pieces_[piece_];
    const std::int64_t endTicks = piece.atTicks + MsToTicks(piece.toMs - piece.fromMs);
    const std::int64_t ticks = lastTicks_ < piece.atTicks ? piece.atTicks : lastTicks_ + kBlankStepTicks;
    if (ticks >= endTicks)
        return nullptr;
    lastTicks_ = ticks;
    return BlackFrame(width_ ? width_ : kBlankWidth, height_ ? height_ : kBlankHeight, aspect_, ticks);
}
