/*
 * Groups one camera's parts, in order, into runs of files whose picture and sound formats match.
 * Each part that has a file is opened, and its best video and audio streams are reduced to a
 * StreamFormat. A part starts a new run when it follows a gap or when its format differs from the
 * format of the run's first file. Each run gets a container name chosen from its sound codec.
 */
#include "export/ClipRuns.h"

#include "export/Ffmpeg.h"

#include <cstring>

namespace {

// What must stay the same for packets of two recordings to share a header.
struct StreamFormat {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
    std::string extradata;

    // Defaulted equality compares every field, extradata byte for byte, so files with different
    // codec headers never share a run.
    bool operator==(const StreamFormat&) const = default;
};

struct MediaFormat {
    StreamFormat video;
    StreamFormat audio;
    bool operator==(const MediaFormat&) const = default;
};

StreamFormat FormatOf(const AVFormatContext& input, AVMediaType type)
{
    const int index = av_find_best_stream(const_cast<AVFormatContext*>(&input), type, -1, -1, nullptr, 0);
    // A missing stream leaves every field zero, with codec AV_CODEC_ID_NONE, which is how
    // SplitIntoRuns spots a file without a picture.
    if (index < 0)
        return {};
    const AVCodecParameters& p = *input.streams[index]->codecpar;
    StreamFormat f{p.codec_id, p.width, p.height, p.sample_rate, p.ch_layout.nb_channels, {}};
    if (p.extradata)
        f.extradata.assign(reinterpret_cast<const char*>(p.extradata), static_cast<std::size_t>(p.extradata_size));
    return f;
}

bool IsPcm(AVCodecID codec)
{
    return codec >= AV_CODEC_ID_PCM_S16LE && codec < AV_CODEC_ID_ADPCM_IMA_QT;
}

} // namespace

bool SplitIntoRuns(const std::vector<std::optional<ClipPart>>& parts, std::vector<ClipRun>& runs,
                   std::string& error)
{
    runs.clear();
    MediaFormat runFormat;
    bool joinable = false;
    for (const std::optional<ClipPart>& part : parts) {
        if (!part) {
            joinable = false;
            continue;
        }
        const InputFile input = OpenMediaInput(part->file.string(), error);
        if (!input)
            return false;
        const MediaFormat format{FormatOf(*input, AVMEDIA_TYPE_VIDEO), FormatOf(*input, AVMEDIA_TYPE_AUDIO)};
        if (format.video.codec == AV_CODEC_ID_NONE) {
            error = part->file.string() + ": no picture to copy";
            return false;
        }
        if (!joinable || !(format == runFormat)) {
            // PCM sound picks the "mov" container name, and any other codec the "mp4" one.
            runs.push_back({{}, IsPcm(format.audio.codec) ? "mov" : "mp4"});
            runFormat = format;
            joinable = true;
        }
        runs.back().parts.push_back(*part);
    }
    return true;
}
