/*
 * Copies a run of recordings into one file without decoding. WriteLosslessClip opens each part's
 * recording in turn, and the first one also sets up the output's streams (picture, then sound) and
 * writes the header. Append reads packets from the first key frame, shifts them so this recording
 * begins where the previous one's picture ended, and on the last part cuts at a frame that leaves
 * no kept frame missing its references. WritePacket rescales and shifts timestamps and drops
 * packets whose dts would not move its stream forward. Close writes the trailer, and span then
 * holds the group times the picture covers.
 */
#include "export/LosslessClip.h"

#include "export/Ffmpeg.h"

#include <algorithm>

namespace {

constexpr AVRational kMicroseconds{1, 1000000};

struct OutputCloser {
    void operator()(AVFormatContext* c) const
    {
        // pb is still null when Open failed before avio_open; only the context is freed then.
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
using OutputFile = std::unique_ptr<AVFormatContext, OutputCloser>;

// Where each copied stream comes from in the recording being read.
struct StreamMap {
    int video = -1;
    int audio = -1;
};

StreamMap FindStreams(AVFormatContext& input)
{
    // Each index is negative when that kind of stream is absent. A missing sound stream is
    // allowed, but a missing picture is rejected by the caller.
    return {av_find_best_stream(&input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0),
            av_find_best_stream(&input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)};
}

class ClipWriter {
public:
    ClipWriter(const std::function<void(std::int64_t)>& report, std::stop_token stopToken)
        : done(report), stop(stopToken)
    {
    }

    // The first recording's stream parameters are used for the whole clip; later recordings'
    // packets are written under them unchanged.
    bool Open(const std::filesystem::path& path, const char* container, AVFormatContext& first,
              const StreamMap& streams, std::string& error)
    {
        AVFormatContext* raw = nullptr;
        if (const int rc = avformat_alloc_output_context2(&raw, nullptr, container, path.c_str()); rc < 0)
            return Fail("cannot make the clip: " + AvErrorText(rc), error);
        output.reset(raw);
        // The picture first: players and our own parser read the first track.
        for (const int index : {streams.video, streams.audio}) {
            if (index < 0)
                continue;
            AVStream* stream = avformat_new_stream(raw, nullptr);
            if (!stream || avcodec_parameters_copy(stream->codecpar, first.streams[index]->codecpar) < 0)
                return Fail(std::string("cannot add a stream to the clip"), error);
            // A zero tag lets the muxer choose one that fits the output container instead of
            // carrying over the source's tag.
            stream->codecpar->codec_tag = 0;
            // Only a hint: avformat_write_header may change it, so WritePacket reads the stream's
            // time base when it writes.
            stream->time_base = first.streams[index]->time_base;
        }
        if (const int rc = avio_open(&raw->pb, path.c_str(), AVIO_FLAG_WRITE); rc < 0)
            return Fail("cannot make the clip: " + AvErrorText(rc), error);
        AVDictionary* options = nullptr;
        // faststart moves the index to the front of the file once writing ends.
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int rc = avformat_write_header(raw, &options);
        av_dict_free(&options);
        if (rc < 0)
            return Fail("cannot make the clip: " + AvErrorText(rc), error);
        return true;
    }

    // Copies [part.fromMs, part.toMs) of one recording, the first from the
    // key frame at or before its start.
    bool Append(AVFormatContext& input, const StreamMap& streams, const ClipPart& part, bool first, bool last,
                std::string& error)
    {
        const AVStream& video = *input.streams[streams.video];
        // Only the first part seeks, and only when it starts after 0; later parts are read from
        // their beginning. BACKWARD lands on the key frame at or before the target.
        if (first && part.fromMs > 0) {
            // Example: fromMs 1500 is 1,500,000 µs, which is 135000 in a 1/90000 time base.
            const std::int64_t target = av_rescale_q(part.fromMs * 1000, kMicroseconds, video.time_base);
            if (const int rc = av_seek_frame(&input, streams.video, target, AVSEEK_FLAG_BACKWARD); rc < 0)
                return Fail(part.file.string() + ": " + AvErrorText(rc), error);
        }
        const std::int64_t endUs = part.toMs * 1000;
        // Stays unset until the first key frame; every packet read before it is dropped.
        std::int64_t baseUs = AV_NOPTS_VALUE;
        std::int64_t videoEndUs = 0;
        bool videoDone = false;
        // A recording without sound counts as having its sound already done.
        bool audioDone = streams.audio < 0;
        Packet packet(av_packet_alloc());
        while (!(videoDone && audioDone)) {
            if (stop.stop_requested())
                return false;
            const int rc = av_read_frame(&input, packet.get());
            // Parts other than the last always run to the end of the file, because only the last
            // part sets the done flags.
            if (rc == AVERROR_EOF)
                break;
            if (rc < 0)
                return Fail(part.file.string() + ": " + AvErrorText(rc), error);
            AVPacket& p = *packet;
            const bool isVideo = p.stream_index == streams.video;
            if (!isVideo && p.stream_index != streams.audio) {
                av_packet_unref(&p);
                continue;
            }
            const AVRational tb = input.streams[p.stream_index]->time_base;
            // When a packet has no pts, its dts stands in for it.
            const std::int64_t ptsUs = av_rescale_q(p.pts == AV_NOPTS_VALUE ? p.dts : p.pts, tb, kMicroseconds);
            bool keep = true;
            if (isVideo) {
                if (baseUs == AV_NOPTS_VALUE && (p.flags & AV_PKT_FLAG_KEY))
                    baseUs = ptsUs;
                // The end is cut in decode order at a frame shown later than
                // all before it (not a B-frame), once the frames decoded so
                // far show the whole range: every frame kept then has the
                // frames it refers to, and the pictures run on without a gap.
                const bool shownLast = videoEndUs == 0 || ptsUs >= videoEndUs;
                // Example: with endUs 10,000,000 and 33 ms frames, once the kept frames show up to
                // 10,010,000, the next frame with pts at or past that is not kept, and no later
                // picture is kept either.
                if (last && shownLast && videoEndUs >= endUs)
                    videoDone = true;
                // Pictures shown before the first key frame belong to what came before it.
                keep = baseUs != AV_NOPTS_VALUE && ptsUs >= baseUs && !videoDone;
                if (keep)
                    videoEndUs = std::max(videoEndUs, ptsUs + av_rescale_q(p.duration, tb, kMicroseconds));
            } else {
                // Sound stops at its first packet at or past the end, and the flag stays set.
                if (last && ptsUs >= endUs)
                    audioDone = true;
                keep = baseUs != AV_NOPTS_VALUE && ptsUs >= baseUs && !audioDone;
            }
            // Output index 0 is the picture and 1 is the sound, matching the order in which Open
            // added the streams.
            if (keep && !WritePacket(p, tb, isVideo ? 0 : 1, baseUs, part.file, error))
                return false;
            av_packet_unref(&p);
            // Progress in ms: the time already copied from earlier recordings plus this frame's
            // offset from the base.
            if (keep && isVideo)
                done(copiedUs / 1000 + (ptsUs - baseUs) / 1000);
        }
        // The whole read found no key frame, so nothing was written from this recording.
        if (baseUs == AV_NOPTS_VALUE)
            return Fail(part.file.string() + ": no key frame in the range", error);
        // baseUs is in the file's own time. Example: groupStartMs 60000 and baseUs 1,000,000 give
        // 61000.
        if (first)
            span.fromMs = part.groupStartMs + baseUs / 1000;
        // Set on every part, so the last part's end is the one that remains.
        span.toMs = part.groupStartMs + videoEndUs / 1000;
        // The next recording starts where this one's picture ended.
        copiedUs += videoEndUs - baseUs;
        return true;
    }

    bool Close(std::string& error)
    {
        if (const int rc = av_write_trailer(output.get()); rc < 0)
            return Fail("cannot finish the clip: " + AvErrorText(rc), error);
        if (const int rc = avio_closep(&output->pb); rc < 0)
            return Fail("cannot finish the clip: " + AvErrorText(rc), error);
        return true;
    }

    ClipSpan span;

private:
    // Every stream of a recording moves by the same time; sound that starts
    // before the previous recording's sound ended is dropped (AAC runs a
    // little past the picture), compared in the output's own ticks.
    bool WritePacket(AVPacket& p, AVRational from, int outIndex, std::int64_t baseUs,
                     const std::filesystem::path& file, std::string& error)
    {
        AVStream& stream = *output->streams[outIndex];
        av_packet_rescale_ts(&p, from, stream.time_base);
        // Example: 60 s already copied and a base of 0.5 s give a shift of 59.5 s, expressed in
        // this stream's ticks.
        const std::int64_t shift = av_rescale_q(copiedUs - baseUs, kMicroseconds, stream.time_base);
        if (p.pts != AV_NOPTS_VALUE)
            p.pts += shift;
        if (p.dts != AV_NOPTS_VALUE)
            p.dts += shift;
        std::int64_t& next = nextDts[outIndex];
        // A packet behind the stream's next allowed dts is skipped yet reported as success.
        if (next != AV_NOPTS_VALUE && p.dts < next)
            return true;
        // The picture only needs a strictly rising dts, so the next allowed dts is one tick on.
        // Sound must start after the end of the last packet written, with a duration of at least
        // 1.
        next = outIndex == 0 ? p.dts + 1 : p.dts + std::max<std::int64_t>(p.duration, 1);
        p.stream_index = outIndex;
        // The source file's byte position means nothing in the output.
        p.pos = -1;
        if (const int rc = av_interleaved_write_frame(output.get(), &p); rc < 0)
            return Fail("cannot write the clip after " + file.filename().string() + ": " + AvErrorText(rc), error);
        return true;
    }

    static bool Fail(std::string message, std::string& error)
    {
        error = std::move(message);
        return false;
    }

    // Held by reference; the caller's function must outlive the writer.
    const std::function<void(std::int64_t)>& done;
    std::stop_token stop;
    OutputFile output;
    std::int64_t copiedUs = 0;
    // One entry per output stream: 0 for the picture, 1 for the sound.
    std::int64_t nextDts[2] = {AV_NOPTS_VALUE, AV_NOPTS_VALUE};
};

} // namespace

bool WriteLosslessClip(const ClipRun& run, const std::filesystem::path& out,
                       const std::function<void(std::int64_t ms)>& done, std::stop_token stop, ClipSpan& span,
                       std::string& error)
{
    ClipWriter writer(done, stop);
    for (std::size_t i = 0; i < run.parts.size(); ++i) {
        const ClipPart& part = run.parts[i];
        // Each input is closed at the end of its loop pass; the output keeps only the parameters
        // copied from it.
        const InputFile input = OpenMediaInput(part.file.string(), error);
        if (!input)
            return false;
        const StreamMap streams = FindStreams(*input);
        if (streams.video < 0) {
            error = part.file.string() + ": no picture to copy";
            return false;
        }
        // Only the first part opens the output, so its streams decide the clip's streams.
        if (i == 0 && !writer.Open(out, run.container, *input, streams, error))
            return false;
        if (!writer.Append(*input, streams, part, i == 0, i + 1 == run.parts.size(), error))
            return false;
    }
    // A stop makes Append return false with an empty error, so Close is never reached in that
    // case.
    if (!writer.Close(error))
        return false;
    span = writer.span;
    return true;
}
