/*
 * Accepts every press and release so none reaches the parent, and emits FullScreenToggleRequested
 * only on a left-button double click.
 */
#include "controls/CVideoPanel.h"

#include <QMouseEvent>

CVideoPanel::CVideoPanel(QWidget* parent) : QWidget(parent) {}

void CVideoPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CVideoPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CVideoPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit FullScreenToggleRequested();
}
