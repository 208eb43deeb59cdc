/*
 * Shows the speed as glowing digits with its unit, or only the dark background while hidden.
 * SetSpeed and SwitchUnit rebuild both texts from the speed and the metric flag, then call
 * Changed, which drops the cached picture. The next paint event draws the picture again and later
 * ones only copy it. Render draws the same content into any image without touching the cache, and
 * a double click toggles the unit.
 */
#include "instruments/CSpeedLabel.h"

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

CSpeedLabel::CSpeedLabel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    RebuildTexts();
}

bool CSpeedLabel::SetSpeed(bool isShown, std::uint16_t kmh)
{
    // The old state is kept so the picture is dropped only when visibility or the digits differ.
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

void CSpeedLabel::SwitchUnit()
{
    metric = !metric;
    RebuildTexts();
    Changed();
}

void CSpeedLabel::Changed()
{
    picture = QImage();
    update();
}

void CSpeedLabel::RebuildTexts()
{
    unitText = QString::fromStdString(SpeedUnitText(metric));
    speedText = QString::fromStdString(::SpeedText(speed, metric));
}

void CSpeedLabel::Render(QImage& target) const
{
    QPainter painter(&target);
    Paint(painter, target.rect());
}

void CSpeedLabel::Paint(QPainter& painter, const QRect& whole) const
{
    painter.fillRect(whole, kBackground);
    if (!shown)
        return;
    DrawGlowText(painter, speedText, GlowStyle::Speed, kDigitsOrigin, kDigitsEmSize);
    DrawGlowText(painter, unitText, GlowStyle::Speed, kUnitOrigin, kUnitEmSize);
}

void CSpeedLabel::paintEvent(QPaintEvent*)
{
    // The glowing digits cost far more than copying them.
    const qreal ratio = devicePixelRatioF();
    // Sizes are compared in device-independent units because the picture carries the pixel ratio,
    // so a resize also rebuilds it.
    if (picture.isNull() || picture.deviceIndependentSize() != QSizeF(size())) {
        // Made at the physical pixel count so the glow stays sharp on dense screens: an 80 by 30
        // label at ratio 2 gets a 160 by 60 image.
        picture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        QPainter painter(&picture);
        Paint(painter, rect());
    }
    QPainter(this).drawImage(0, 0, picture);
}

void CSpeedLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    SwitchUnit();
    event->accept();
}
