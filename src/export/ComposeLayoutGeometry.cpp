#include "export/ComposeLayoutGeometry.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMargin = 20;
constexpr int kFontSize = 24;
// A third of the width at 16:9, both even as 4:2:0 pictures need.
constexpr ComposeRect kInset{0, 0, 426, 240};

ComposeRect InsetAt(PipCorner corner)
{
    const bool left = corner == PipCorner::TopLeft || corner == PipCorner::BottomLeft;
    const bool top = corner == PipCorner::TopLeft || corner == PipCorner::TopRight;
    return {left ? kMargin : kWidth - kMargin - kInset.width, top ? kMargin : kHeight - kMargin - kInset.height,
            kInset.width, kInset.height};
}

} // namespace

ComposeGeometry LayoutGeometry(ComposeLayout layout, PipCorner corner, bool withRear)
{
    ComposeGeometry g{kWidth, kHeight, {0, 0, kWidth, kHeight}, std::nullopt, kMargin, kMargin, kFontSize};
    if (!withRear)
        return g;
    if (layout == ComposeLayout::SideBySide) {
        const int band = kHeight / 2;
        const int top = (kHeight - band) / 2;
        g.front = {0, top, kWidth / 2, band};
        g.rear = ComposeRect{kWidth / 2, top, kWidth / 2, band};
        g.textY = top + band + kMargin;
        return g;
    }
    g.rear = InsetAt(corner);
    // The text keeps to the left; below the inset when that takes the top left.
    if (corner == PipCorner::TopLeft)
        g.textY = kMargin + kInset.height + kMargin;
    return g;
}
