#pragma once

#include <QMouseEvent>
#include <QWidget>

// A stand-in main window with the dark skin: counts the mouse presses that
// reach it, which on the real window would start dragging it.
class StandInWindow : public QWidget {
public:
    StandInWindow()
    {
        setAutoFillBackground(true);
        QPalette dark = palette();
        dark.setColor(QPalette::Window, QColor(5, 5, 5));
        setPalette(dark);
    }

    int mousePresses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++mousePresses;
        event->accept();
    }
};
