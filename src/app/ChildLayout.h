#pragma once

#include "app/WindowButtons.h"

#include <QRect>

#include <optional>

// What the main window's layout depends on besides the client size.
struct LayoutParameters {
    int rightPanelWidth = 240;
    int mapHeight = 240;
    int groupListHeight = 120;
    bool mapPanelOn = true;
    bool gsensorPanelOn = true;
    // The curves keep the height they were made with; the layout never changes it.
    int gsensorHeight = 0;
};

// Where every child of the main window goes for one client size.
struct ChildLayout {
    WindowButtons<QRect> buttons;
    QRect map;
    QRect fileList;
    QRect videoPanel1;
    QRect videoPanel2;
    QRect position;
    QRect volume;
    // Absent while the curves are off: they keep their last place.
    std::optional<QRect> gsensor;
    QRect groupList;
    QRect progress;
    // Absent while the map panel is off: the splitter keeps its last place.
    std::optional<QRect> mapSplitter;
    QRect groupSplitter;
    QRect panelSplitter;
};

// Fixed pixel sizes throughout; the window is never made smaller than
// 800 x 560 by its own sizing, and nothing here checks that it is.
ChildLayout LayoutForClientSize(int width, int height, const LayoutParameters& parameters);

// A rectangle from its edges, right and bottom exclusive.
inline QRect RectFromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
