/*
 * Paints the slider's channel as a sunken black panel covering the whole widget, which is why the
 * widget can declare itself opaque.
 */
#include "controls/CPositionSlider.h"

#include <QPainter>
#include <qdrawutil.h>

CPositionSlider::CPositionSlider(QWidget* parent)
    : CSkinSlider(QColor(100, 250, 100), QColor(240, 0, 180), parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPositionSlider::PaintChannel(QPainter& painter)
{
    painter.fillRect(rect(), Qt::black);
    qDrawWinPanel(&painter, rect(), palette(), true);
}
