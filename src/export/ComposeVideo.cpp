/*
 * Turns a job's segments into one encoded video. Each camera's segments become pieces laid end to
 * end on the compose time base. The lead camera's first picture, and the inset's first picture
 * when there is one, set up the filter graph, and every overlay text change is scheduled on the
 * graph before any picture goes in. The loop then feeds both cameras' pictures in presentation
 * order, ends each input once its camera runs dry, and drains the graph into the encoder until the
 * graph reports it has finished. Cancelling throws the private Cancelled type, which ComposeVideo
 * turns into an error and a removed output file.
 */
#include "export/ComposeVideo.h"

#include "export/ComposeCamera.h"
#include "export/ComposeEncoder.h"
#include "export/ComposeGraph.h"
#include "export/ComposeLayoutGeometry.h"
#include "export/ComposeOverlay.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

constexpr AVRational kMilliseconds{1, 1000};

struct Cancelled {};

// Each camera's pieces, placed one after the other on the composed video's clock.
std::vector<CameraPiece> Pieces(const std::vector<ComposeSegment>& segments, std::filesystem::path ComposeSegment::*camera)
{
    std::vector<CameraPiece> pieces;
    std::int64_t atTicks = 0;
    for (const ComposeSegment& s : segments) {
        pieces.push_back({s.*camera, s.fromMs, s.toMs, atTicks});
        // Each piece starts where the one before it ended, whatever fromMs it has in its own file:
        // segments of 2000 ms and 3000 ms start at 0 and at 2000 ms, both counted in
        // kComposeTimeBase ticks.
        atTicks += av_rescale_q(s.toMs - s.fromMs, kMilliseconds, kComposeTimeBase);
    }
    return pieces;
}

bool AnyFile(const std::vector<ComposeSegment>& segments, std::filesystem::path ComposeSegment::*camera)
{
    return std::any_of(segments.begin(), segments.end(), [camera](const ComposeSegment& s) { return !(s.*camera).empty(); });
}

std::int64_t RangeMs(const std::vector<ComposeSegment>& segments)
{
    std::int64_t ms = 0;
    for (const ComposeSegment& s : segments)
        ms += s.toMs - s.fromMs;
    return ms;
}

// Tells the share done, in steps of a thousandth, so that a window is not
// flooded with one report per picture.
class ProgressSteps {
public:
    ProgressSteps(const ComposeProgress& progress, std::int64_t totalTicks) : progress_(progress), total_(totalTicks) {}

    void At(std::int64_t ticks)
    {
        // The share in thousandths, clamped to 0..1000: 250 ticks of 1000 gives step 250. With a
        // total of 0 the step stays 0, so only the first call reports anything.
        const int step = total_ > 0 ? static_cast<int>(std::clamp<std::int64_t>(ticks * 1000 / total_, 0, 1000)) : 0;
        // Reports only when the step rises, so each thousandth is told at most once. With no
        // callback set, last_ never moves.
        if (step > last_ && progress_) {
            last_ = step;
            progress_(step / 1000.0);
        }
    }

    void Done() { At(total_); }

private:
    // Held by reference, so the ComposeProgress passed in must outlive this object.
    const ComposeProgress& progress_;
    std::int64_t total_ = 0;
    int last_ = -1;
};

// Sends the end of one input, a null picture, at most once, because the flag is set after the
// first send.
void End(ComposeGraph& graph, int source, bool& ended)
{
    if (!ended)
        graph.Push(source, nullptr);
    ended = true;
}

void Compose(const ComposeJob& job, const ComposeProgress& progress, const std::stop_token& stop)
{
    // The front camera leads; the rear one alone when only it is asked for.
    const bool frontLeads = AnyFile(job.segments, &ComposeSegment::front);
    ComposeCamera lead(Pieces(job.segments, frontLeads ? &ComposeSegment::front : &ComposeSegment::rear));
    std::optional<ComposeCamera> inset;
    // The inset exists only when the front camera leads and at least one segment also has a rear
    // file.
    if (frontLeads && AnyFile(job.segments, &ComposeSegment::rear))
        inset.emplace(Pieces(job.segments, &ComposeSegment::rear));

    const AVFrame* first = lead.Peek();
    // The graph's lead input is built from this first picture, so there must be one before the
    // graph is made.
    if (!first)
        throw std::runtime_error("the recordings hold no picture in the range");
    const AVRational frameRate = lead.FrameRate();
    const ComposeGeometry geometry = LayoutGeometry(job.layout, job.corner, inset.has_value());
    ComposeGraph graph(geometry, *first, inset ? inset->Peek() : nullptr, frameRate);

    const std::int64_t rangeMs = RangeMs(job.segments);
    for (const OverlayChange& change :
         OverlayChanges({job.fixes, job.accelerations, job.startLocalMs, rangeMs, job.speedInMph}))
        graph.ChangeText(static_cast<double>(change.timeMs) / 1000.0, change.text);

    ComposeEncoder encoder(job.output, graph.Sink(), frameRate, job.quality);
    ProgressSteps steps(progress, av_rescale_q(rangeMs, kMilliseconds, kComposeTimeBase));
    bool leadEnded = false;
    // Without an inset, that input counts as already ended, so inset->Peek is never reached.
    bool insetEnded = !inset;
    while (!graph.Finished()) {
        if (stop.stop_requested())
            throw Cancelled{};
        const AVFrame* next = leadEnded ? nullptr : lead.Peek();
        const AVFrame* nextInset = insetEnded ? nullptr : inset->Peek();
        // When the lead runs out, both inputs are ended, and any inset pictures still waiting are
        // not pushed.
        if (!next) {
            End(graph, 0, leadEnded);
            End(graph, 1, insetEnded);
        } else if (nextInset && nextInset->pts <= next->pts) {
            // In time order, so that the overlay never holds many pictures waiting for the other camera.
            graph.Push(1, inset->Take());
        } else {
            // Progress follows the lead picture's pts, which is in the same compose ticks as the
            // total given to steps.
            steps.At(next->pts);
            graph.Push(0, lead.Take());
            // The inset has nothing more, so its input is ended now and the graph need not wait
            // for it.
            if (!nextInset)
                End(graph, 1, insetEnded);
        }
        // Drains after every push, so filtered pictures never pile up inside the graph.
        while (AvFrame frame = graph.Pull())
            encoder.Encode(*frame);
    }
    encoder.Finish();
    steps.Done();
}

} // namespace

bool ComposeVideo(const ComposeJob& job, const ComposeProgress& progress, std::stop_token stop, std::string& error)
{
    try {
        Compose(job, progress, stop);
        return true;
    } catch (const Cancelled&) {
        error = "cancelled";
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The error_code overload of remove does not throw, which matters when the output file was
    // never created.
    std::error_code ignored;
    std::filesystem::remove(job.output, ignored);
    return false;
}
