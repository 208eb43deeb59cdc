#pragma once

#include <QWidget>

// A panel of the video row. A double click asks to switch full screen;
// single clicks end here, so they never reach the window, where a press
// would start dragging the window.
class CVideoPanel : public QWidget {
    Q_OBJECT

public:
    explicit CVideoPanel(QWidget* parent = nullptr);

signals:
    void FullScreenToggleRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
