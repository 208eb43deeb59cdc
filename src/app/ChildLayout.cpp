/*
 * Computes a rectangle for each child of the main window from the client size and touches no
 * widget; the caller applies the returned ChildLayout. The right column of map and file list is
 * sized first, because its left edge sets the width that the videos, the slider, the curves and
 * the group list share. The title row and the bottom button rows depend only on the size.
 */
#include "app/ChildLayout.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kTop = 48;           // below the title row
constexpr int kBottomMargin = 64;  // the button rows below the lists
constexpr int kMinimumPanel = 20;

// A wanted size limited to what fits, but never below the minimum panel.
int FitWanted(int wanted, int limit)
{
    // Example: wanted 300 with limit 200 gives 200; wanted 10 with limit 200 gives 20.
    return wanted > limit ? limit : std::max(wanted, kMinimumPanel);
}

void PlaceTitleRow(ChildLayout& layout, int w)
{
    WindowButtons<QRect>& b = layout.buttons;
    const std::array<std::pair<QRect*, int>, 4> frameButtons = {
        {{&b.close, 32}, {&b.maximise, 59}, {&b.minimise, 86}, {&b.about, 113}}};
    // Frame buttons are 25 px wide on a 27 px step, so at width 800 close sits at 768. Size
    // buttons start at y 11, so both kinds end at y 27.
    for (const auto& [place, fromRight] : frameButtons)
        *place = QRect(w - fromRight, 2, 25, 25);
    const std::array<std::pair<QRect*, int>, 3> sizeButtons = {{{&b.sizeL, 159}, {&b.sizeM, 179}, {&b.sizeS, 199}}};
    for (const auto& [place, fromRight] : sizeButtons)
        *place = QRect(w - fromRight, 11, 16, 16);
}

void PlaceButtonRows(ChildLayout& layout, int w, int h)
{
    WindowButtons<QRect>& b = layout.buttons;
    const std::array<QRect*, 5> leftRow = {&b.open, &b.snap, &b.save, &b.del, &b.conf};
    // Five abutting 48 px buttons run from x 8 to 248 and end 8 px above the bottom.
    for (std::size_t i = 0; i < leftRow.size(); ++i)
        *leftRow[i] = QRect(8 + 48 * static_cast<int>(i), h - 44, 48, 36);

    // Each transport button starts one pixel after the previous one; PLAY is
    // larger and reaches higher.
    struct Transport {
        QRect* place;
        int size;
    };
    const std::array<Transport, 4> transport = {{{&b.slow, 40}, {&b.stop, 40}, {&b.play, 48}, {&b.fast, 40}}};
    // Starting at 268, the transport ends at 439, before mute at 450; all four end at h - 8.
    int x = 268;
    for (const Transport& button : transport) {
        *button.place = QRect(x, h - 8 - button.size, button.size, button.size);
        x += button.size + 1;
    }

    b.mute = QRect(450, h - 40, 12, 24);
    layout.volume = QRect(464, h - 36, 80, 20);

    const std::array<QRect*, 5> rightRow = {&b.loop, &b.kml, &b.map, &b.gsr, &b.lock};
    for (std::size_t i = 0; i < rightRow.size(); ++i)
        *rightRow[i] = QRect(w - 195 + 34 * static_cast<int>(i), h - 40, 32, 32);
}

} // namespace

ChildLayout LayoutForClientSize(int w, int h, const LayoutParameters& p)
{
    ChildLayout layout;
    PlaceTitleRow(layout, w);

    // The right column: map over file list.
    const int panelWidth = FitWanted(p.rightPanelWidth, w - 20);
    const int right = w - 5;
    // With the defaults at width 800 the column spans 555 to 795.
    const int left = right > panelWidth ? right - panelWidth : 0;
    if (p.mapPanelOn) {
        const int mapHeight = FitWanted(p.mapHeight, h - 127);
        layout.map = QRect(left, kTop, right - left, mapHeight);
        layout.fileList = RectFromEdges(left, mapHeight + 53, right, h - kBottomMargin);
        layout.mapSplitter = RectFromEdges(left, kTop, right, h - kBottomMargin);
    } else {
        layout.map = QRect(left, 0, right - left, 0);
        layout.fileList = RectFromEdges(left, kTop, right, h - kBottomMargin);
    }
    layout.panelSplitter = RectFromEdges(left - 5, kTop, left, h - kBottomMargin);

    // The left column: the two videos side by side over the slider, the
    // curves and the group list.
    const int curvesHeight = p.gsensorPanelOn ? p.gsensorHeight : 0;
    const int groupListHeight = FitWanted(p.groupListHeight, h - curvesHeight - 152);
    // At left 555, half is 272: the videos span 5 to 272 and 272 to 549, and everything below them
    // shares 5 to 549.
    const int half = left / 2 - 5;
    // This is what remains above the 20 px slider, the 5 px gaps, the curves and the group list;
    // at height 560, with the curves off and a list of 120, it is 341.
    const int videoBottom = h - 99 - groupListHeight - curvesHeight;
    const int columnRight = 2 * half + 5;
    layout.videoPanel1 = RectFromEdges(5, kTop, half, videoBottom);
    layout.videoPanel2 = RectFromEdges(half, kTop, columnRight, videoBottom);
    layout.position = QRect(5, videoBottom, 2 * half, 20);
    int groupListTop = videoBottom + 25;
    if (p.gsensorPanelOn) {
        layout.gsensor = RectFromEdges(5, videoBottom + 25, columnRight, videoBottom + 25 + curvesHeight);
        groupListTop = videoBottom + 30 + curvesHeight;
    }
    layout.groupList = RectFromEdges(5, groupListTop, columnRight, h - kBottomMargin);
    layout.groupSplitter = RectFromEdges(5, groupListTop - 5, columnRight, groupListTop);
    // The bottom strip of the first video panel.
    layout.progress = QRect(5, videoBottom - 30, half - 5, 30);

    PlaceButtonRows(layout, w, h);
    return layout;
}
