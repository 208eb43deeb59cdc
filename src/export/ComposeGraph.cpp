/*
 * Builds and runs an FFmpeg filter graph that composes one or two camera pictures and the
 * telemetry text into one frame. The constructor makes a buffer source per camera from its first
 * picture and a buffer sink. It then parses a text description whose labels front, rear and out
 * are bound to those filters, and configures the graph. Push then feeds pictures, ChangeText
 * queues text at given times, and Pull takes finished pictures until the sink ends.
 */
#include "export/ComposeGraph.h"

#include "export/ComposeOverlay.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// The drawtext filter's instance, which the text changes address.
constexpr const char* kTextFilter = "drawtext@telemetry";

std::string Number(int value) { return std::to_string(value); }

// Fits the picture into `r` keeping its shape, on a canvas of `width` x `height`.
std::string FitChain(const ComposeRect& r, int width, int height)
{
    // Example: a 640 x 360 rectangle at (0, 180) on a 1280 x 720 canvas scales a 4:3 picture down
    // to 480 x 360. The pad then extends it to the full canvas with x = 0+(640-iw)/2, centring it
    // in the rectangle on black.
    const std::string w = Number(r.width);
    const std::string h = Number(r.height);
    return "scale=w=" + w + ":h=" + h +
           ":force_original_aspect_ratio=decrease:force_divisible_by=2:flags=bilinear,"
           "pad=w=" + Number(width) + ":h=" + Number(height) + ":x=" + Number(r.x) + "+(" + w +
           "-iw)/2:y=" + Number(r.y) + "+(" + h + "-ih)/2:color=black";
}

std::string Description(const ComposeGeometry& g)
{
    // The text starts as "-" with expansion off, so characters such as % are drawn as given; the
    // chain ends in yuv420p.
    std::string text = std::string(kTextFilter) + "=fontfile=" + kComposeFontFile +
                       ":text=-:expansion=none:fontsize=" + Number(g.fontSize) +
                       ":fontcolor=white:box=1:boxcolor=black@0.6:boxborderw=8:line_spacing=6:x=" +
                       Number(g.textX) + ":y=" + Number(g.textY) + ",format=yuv420p[out]";
    if (!g.rear)
        return "[front]" + FitChain(g.front, g.width, g.height) + "," + text;
    const ComposeRect& r = *g.rear;
    // With two cameras, the rear picture is fitted to its own size and then overlaid on the padded
    // front at its place. eof_action=repeat keeps its last picture once the rear stream ends.
    return "[front]" + FitChain(g.front, g.width, g.height) + "[bg];[rear]" +
           FitChain({0, 0, r.width, r.height}, r.width, r.height) + "[inset];[bg][inset]overlay=x=" +
           Number(r.x) + ":y=" + Number(r.y) + ":eof_action=repeat[v];[v]" + text;
}

std::string SourceArguments(const AVFrame& frame, AVRational frameRate)
{
    // An unknown aspect (a zero or negative numerator) is passed as square pixels.
    const AVRational aspect = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : AVRational{1, 1};
    return "video_size=" + Number(frame.width) + "x" + Number(frame.height) + ":pix_fmt=" + Number(frame.format) +
           ":time_base=" + Number(kComposeTimeBase.num) + "/" + Number(kComposeTimeBase.den) +
           ":pixel_aspect=" + Number(aspect.num) + "/" + Number(aspect.den) + ":frame_rate=" +
           Number(frameRate.num) + "/" + Number(frameRate.den);
}

AVFilterContext* CreateFilter(AVFilterGraph* graph, const char* filter, const char* name, const std::string& arguments)
{
    AVFilterContext* context = nullptr;
    // An empty argument string is passed as null, as the sink takes none.
    ThrowOnAvError(avfilter_graph_create_filter(&context, avfilter_get_by_name(filter), name,
                                       arguments.empty() ? nullptr : arguments.c_str(), nullptr, graph),
          std::string("filter ") + name);
    return context;
}

AVFilterInOut* Link(const char* label, AVFilterContext* context, AVFilterInOut* next)
{
    AVFilterInOut* link = avfilter_inout_alloc();
    if (!link)
        throw std::bad_alloc();
    // The label copy belongs to the AVFilterInOut list and is released with it by
    // avfilter_inout_free.
    link->name = av_strdup(label);
    link->filter_ctx = context;
    link->pad_idx = 0;
    link->next = next;
    return link;
}

} // namespace

ComposeGraph::ComposeGraph(const ComposeGeometry& geometry, const AVFrame& front, const AVFrame* rear,
                           AVRational frameRate)
    : graph_(avfilter_graph_alloc())
{
    if (!graph_)
        throw std::bad_alloc();
    // Without the font drawtext fails with a bare "No such file"; say which.
    if (!std::filesystem::exists(kComposeFontFile))
        throw std::runtime_error(std::string("the overlay font is missing: ") + kComposeFontFile);
    graph_->nb_threads = 0;
    sources_[0] = CreateFilter(graph_.get(), "buffer", "front", SourceArguments(front, frameRate));
    const bool withRear = geometry.rear.has_value();
    // A rear picture without a rear rectangle, or the reverse, would leave an input or a label
    // unbound.
    if (withRear != (rear != nullptr))
        throw std::logic_error("the rear picture and the layout disagree");
    if (withRear)
        sources_[1] = CreateFilter(graph_.get(), "buffer", "rear", SourceArguments(*rear, frameRate));
    sink_ = CreateFilter(graph_.get(), "buffersink", "out", {});

    // The graph's open ends: its inputs are fed by the sources, its output feeds the sink.
    AVFilterInOut* outputs = Link("front", sources_[0], withRear ? Link("rear", sources_[1], nullptr) : nullptr);
    AVFilterInOut* inputs = Link("out", sink_, nullptr);
    const int parsed = avfilter_graph_parse_ptr(graph_.get(), Description(geometry).c_str(), &inputs, &outputs, nullptr);
    // The parser may leave unused entries in both lists; they are freed whether parsing succeeded
    // or not, before the result is checked.
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    ThrowOnAvError(parsed, "composing filters");
    ThrowOnAvError(avfilter_graph_config(graph_.get(), nullptr), "composing filters");
}

void ComposeGraph::ChangeText(double seconds, const std::string& text)
{
    // Queues a reinit of the drawtext instance for when the graph reaches `seconds`. The text is
    // quoted so that colons and quotes in it stay part of the value.
    ThrowOnAvError(avfilter_graph_queue_command(graph_.get(), kTextFilter, "reinit", ("text=" + QuotedOptionValue(text)).c_str(),
                                       0, seconds),
          "overlay text");
}

void ComposeGraph::Push(int source, AvFrame frame)
{
    // A push to the rear source when there is no rear camera is ignored.
    if (!sources_[source])
        return;
    // Pictures may change size between recordings; the scaler follows.
    ThrowOnAvError(av_buffersrc_add_frame_flags(sources_[source], frame.get(),
                                       AV_BUFFERSRC_FLAG_NO_CHECK_FORMAT),
          "composing");
}

AvFrame ComposeGraph::Pull()
{
    AvFrame frame = NewFrame();
    const int got = av_buffersink_get_frame(sink_, frame.get());
    if (got == AVERROR(EAGAIN))
        return nullptr;
    // EOF, once the sources have ended, marks the graph finished; EAGAIN only asks for more input.
    if (got == AVERROR_EOF) {
        finished_ = true;
        return nullptr;
    }
    ThrowOnAvError(got, "composing");
    return frame;
}
