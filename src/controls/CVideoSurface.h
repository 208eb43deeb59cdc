#pragma once

#include "controls/CVideoPanel.h"
#include "library/IScanCounter.h"

// A surface a media player draws its video into: on an X11 display a native
// child window, so the player can be given its window id. Without video it shows the dark
// background, and during a folder scan the number of files counted so far
// in large glowing digits.
class CVideoSurface : public CVideoPanel, public IScanCounter {
    Q_OBJECT

public:
    explicit CVideoSurface(QWidget* parent = nullptr);

    // Both repaint at once: a scan on the window's thread blocks it, so a
    // later repaint would only come after the scan.
    void ShowCounter(bool show);
    void SetCounter(int counter);
    void ShowCount(int count) override { SetCounter(count); }
    bool CounterShown() const { return m_showCounter; }
    // A line under the count while it shows, such as how to stop the scan.
    void SetCounterHint(const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showCounter = false;
    int m_counter = 0;
    QString m_counterHint;
};
