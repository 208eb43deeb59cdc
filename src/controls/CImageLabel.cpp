/*
 * Shows one artwork image stretched over the widget, switching between the colour image and a
 * greyscale copy made when the image is set.
 */
#include "controls/CImageLabel.h"

#include "controls/ColorMatrix.h"

#include <QPainter>

CImageLabel::CImageLabel(QWidget* parent) : QWidget(parent) {}

bool CImageLabel::SetPng(unsigned id)
{
    const bool loaded = m_image.Load(id);
    // A failed load leaves both images empty, so paintEvent draws nothing.
    m_grey = loaded ? ApplyColorMatrix(m_image.Image(), kGreyscaleMatrix) : QImage();
    update();
    return loaded;
}

void CImageLabel::SetColoured(bool coloured)
{
    if (m_coloured == coloured)
        return;
    m_coloured = coloured;
    update();
}

void CImageLabel::paintEvent(QPaintEvent*)
{
    if (m_image.IsEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_coloured ? m_image.Image() : m_grey);
}
