#pragma once

#include "export/ExportRequest.h"

#include <optional>

struct ComposeRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the pictures and the text go in the composed video. Each picture
// is fitted into its rectangle keeping its shape.
struct ComposeGeometry {
    int width = 0;
    int height = 0;
    ComposeRect front;                // the first camera given
    std::optional<ComposeRect> rear;  // absent when only one camera is shown
    int textX = 0;
    int textY = 0;
    int fontSize = 0;
};

// The 1280 x 720 frame: picture-in-picture puts the rear picture, a third
// of the width, into the chosen corner and the text into a top corner it
// leaves free; side by side shows both pictures at half width on the middle
// band and the text below them; a single camera fills the frame.
ComposeGeometry LayoutGeometry(ComposeLayout layout, PipCorner corner, bool withRear);
