/*
 * Shows one of the added rose images, picked by heading, or a greyscale copy of the first one when
 * there is no fix: index 0 stands for the grey rose, and index k for the k-th added image. Images
 * must be added first; SetHeading and SetImageIndex then only move currentIndex and ask for a
 * repaint. Paint, shared by the paint event and Render, scales the chosen image over the whole
 * rect.
 */
#include "instruments/CCompassDial.h"

#include "controls/CArtImage.h"
#include "controls/ColorMatrix.h"
#include "instruments/InstrumentText.h"

#include <QPainter>

#include <cmath>

CCompassDial::CCompassDial(QWidget* parent) : QWidget(parent) {}

bool CCompassDial::AddImage(int resourceId) { return AddImage(QImage(CArtImage::ResourcePath(static_cast<unsigned>(resourceId)))); }

bool CCompassDial::AddImage(const QImage& image)
{
    if (image.isNull())
        return false;
    images.push_back(image.convertToFormat(QImage::Format_ARGB32));
    // The grey rose is shown whenever there is no fix; made once, not per paint.
    if (images.size() == 1)
        greyRose = ApplyColorMatrix(images.front(), kGreyscaleMatrix);
    return true;
}

bool CCompassDial::SetHeading(int degrees)
{
    // With no images there is nothing to turn, yet the call still reports success.
    if (images.empty())
        return true;
    // Set at every GPS record while playing; the rose turns only now and then.
    const int index = CompassImageIndex(degrees, ImageCount());
    if (index != currentIndex) {
        currentIndex = index;
        update();
    }
    return true;
}

bool CCompassDial::SetImageIndex(int index)
{
    if (index < 0 || index > ImageCount())
        return false;
    currentIndex = index;
    update();
    return true;
}

void CCompassDial::Render(QImage& target) const
{
    QPainter painter(&target);
    Paint(painter, target.rect());
}

void CCompassDial::Paint(QPainter& painter, const QRect& whole) const
{
    if (currentIndex > ImageCount() || images.empty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Added images start at index 1, so index 3 draws images[2].
    painter.drawImage(whole, currentIndex == 0 ? greyRose : images[static_cast<std::size_t>(currentIndex - 1)]);
}

void CCompassDial::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, rect());
}
