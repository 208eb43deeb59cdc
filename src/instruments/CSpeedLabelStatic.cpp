/*
 * Draws the speed read-out into a cached image and copies that image on each repaint. SetSpeed and
 * SwitchUnit rebuild the digit and unit texts from the stored km/h. When something visible
 * changed, they call Changed, which drops the cached picture and asks for a repaint. paintEvent
 * redraws the picture only when it is null or no longer matches the widget's size. Render paints
 * the same content straight into a caller's image and leaves the cache alone.
 */
#include "instruments/CSpeedLabelStatic.h"

#include "controls/DrawGlowText.h"
#include "instruments/InstrumentText.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kBackground(5, 5, 5);
constexpr QPoint kDigitsOrigin(0, 10);
constexpr int kDigitsEmSize = 20;
constexpr QPoint kUnitOrigin(40, 18);
constexpr int kUnitEmSize = 12;

} // namespace

CSpeedLabelStatic::CSpeedLabelStatic(QWidget* parent) : QWidget(parent)
{
    // Paint fills the whole rectangle and the cached picture covers the widget, so Qt need not
    // erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Fills both texts before the first paint, so a label that never had a speed set shows zero in
    // km/h.
    RebuildTexts();
}

bool CSpeedLabelStatic::SetSpeed(bool isShown, std::uint16_t kmh)
{
    const bool wasShown = shown;
    const QString wasText = speedText;
    shown = isShown;
    speed = kmh;
    RebuildTexts();
    // Set at every GPS record while playing: the same digits are not drawn again.
    if (shown != wasShown || speedText != wasText)
        Changed();
    return true;
}

void CSpeedLabelStatic::SwitchUnit()
{
    metric = !metric;
    RebuildTexts();
    Changed();
}

void CSpeedLabelStatic::Changed()
{
    // A null picture is the signal for the next paintEvent to draw the picture again.
    picture = QImage();
    update();
}

void CSpeedLabelStatic::RebuildTexts()
{
    unitText = QString::fromStdString(SpeedUnitText(metric));
    speedText = QString::fromStdString(::SpeedText(speed, metric));
}

void CSpeedLabelStatic::Render(QImage& target) const
{
    QPainter painter(&target);
    Paint(painter, target.rect());
}

void CSpeedLabelStatic::Paint(QPainter& painter, const QRect& whole) const
{
    painter.fillRect(whole, kBackground);
    if (!shown)
        return;
    DrawGlowText(painter, speedText, GlowStyle::Speed, kDigitsOrigin, kDigitsEmSize);
    DrawGlowText(painter, unitText, GlowStyle::Speed, kUnitOrigin, kUnitEmSize);
}

void CSpeedLabelStatic::paintEvent(QPaintEvent*)
{
    // The glowing digits cost far more than copying them.
    const qreal ratio = devicePixelRatioF();
    // A resize also makes the picture stale; the sizes are compared in device-independent pixels
    // because the image itself holds size times ratio pixels.
    if (picture.isNull() || picture.deviceIndependentSize() != QSizeF(size())) {
        picture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        QPainter painter(&picture);
        Paint(painter, rect());
    }
    QPainter(this).drawImage(0, 0, picture);
}

void CSpeedLabelStatic::mouseDoubleClickEvent(QMouseEvent* event)
{
    SwitchUnit();
    event->accept();
}
