#include "controls/CVolumeSlider.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {

// The groove is 4 pixels high inside a 2-pixel sunken border.
constexpr int kGrooveHeight = 8;

} // namespace

CVolumeSlider::CVolumeSlider(QWidget* parent)
    : CSkinSlider(QColor(255, 0, 0), QColor(170, 0, 0), parent)
{
}

QRect CVolumeSlider::GrooveRect() const
{
    const SliderTrack track = Track();
    return {track.left, (height() - kGrooveHeight) / 2, track.right - track.left, kGrooveHeight};
}

void CVolumeSlider::PaintChannel(QPainter& painter)
{
    // Nothing is filled: the parent has painted its skin beneath.
    qDrawWinPanel(&painter, GrooveRect(), palette(), true);
}
