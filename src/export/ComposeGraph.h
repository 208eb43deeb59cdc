#pragma once

#include "export/ComposeAv.h"
#include "export/ComposeLayoutGeometry.h"

#include <string>

// The filter graph that fits the pictures into the frame, lays the rear one
// over the front one and writes the telemetry text on top: FFmpeg's scale,
// pad, overlay and drawtext. The overlay takes its timing from the front
// picture and shows the rear picture last given at or before it.
class ComposeGraph {
public:
    // The sources are set up for the first picture of each camera, the rear
    // one given exactly when the geometry has a place for it; later pictures
    // may change size.
    // Throws std::runtime_error when the graph cannot be built (a missing
    // font among the causes).
    ComposeGraph(const ComposeGeometry& geometry, const AVFrame& front, const AVFrame* rear, AVRational frameRate);

    // The text shown from `seconds` of the composed video on.
    void ChangeText(double seconds, const std::string& text);

    // Hands a picture to the front (0) or rear (1) source; null ends it.
    void Push(int source, AvFrame frame);
    // The next finished picture; null when the graph needs more input or is done.
    AvFrame Pull();
    bool Finished() const { return finished_; }

    const AVFilterContext& Sink() const { return *sink_; }

private:
    AvFilterGraph graph_;
    AVFilterContext* sources_[2] = {nullptr, nullptr};
    AVFilterContext* sink_ = nullptr;
    bool finished_ = false;
};

// The DejaVu font of the text, from Debian's fonts-dejavu-core.
inline constexpr const char* kComposeFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
