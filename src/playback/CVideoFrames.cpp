#include "playback/CVideoFrames.h"

#include "library/MessageText.h"
#include "settings/ResourceIds.h"

#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <utility>

namespace {

const QColor kBackground(5, 5, 5);
const QColor kNoticeText(200, 200, 200);

// Native-endian 0xffRRGGBB words: QImage's RGB32 without conversion.
constexpr char kChroma[4] = {'R', 'V', '3', '2'};

} // namespace

void CVideoFrames::Attach(QWidget* surface)
{
    if (m_surface == surface)
        return;
    if (m_surface)
        m_surface->removeEventFilter(this);
    m_surface = surface;
    if (m_surface)
        m_surface->installEventFilter(this);
}

void CVideoFrames::Clear()
{
    {
        const std::lock_guard lock(m_mutex);
        m_shown = QImage();
    }
    RequestRepaint();
}

void CVideoFrames::ShowNotice()
{
    m_notice = QString::fromStdString(MessageText(IDS_VIDEO_NOT_SHOWN));
    RequestRepaint();
}

unsigned CVideoFrames::Format(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                              unsigned* lines)
{
    auto* self = static_cast<CVideoFrames*>(*opaque);
    const std::lock_guard lock(self->m_mutex);
    self->m_decoding = QImage(static_cast<int>(*width), static_cast<int>(*height), QImage::Format_RGB32);
    // A picture too large to hold: the library is told and gives up the
    // video; the surface says so.
    if (self->m_decoding.isNull()) {
        QMetaObject::invokeMethod(self, [self] { self->ShowNotice(); }, Qt::QueuedConnection);
        return 0;
    }
    // The next recording may well fit where the last did not.
    QMetaObject::invokeMethod(self, [self] { self->m_notice.clear(); }, Qt::QueuedConnection);
    std::memcpy(chroma, kChroma, sizeof kChroma);
    pitches[0] = static_cast<unsigned>(self->m_decoding.bytesPerLine());
    lines[0] = *height;
    return 1;
}

void CVideoFrames::Cleanup(void* opaque)
{
    auto* self = static_cast<CVideoFrames*>(opaque);
    const std::lock_guard lock(self->m_mutex);
    self->m_decoding = QImage();
}

void* CVideoFrames::Lock(void* opaque, void** planes)
{
    auto* self = static_cast<CVideoFrames*>(opaque);
    // Only the library's own thread writes into the picture between Lock and
    // Display, and only Format and Cleanup, on that thread too, replace it.
    planes[0] = self->m_decoding.bits();
    return nullptr;
}

void CVideoFrames::Display(void* opaque, void*)
{
    auto* self = static_cast<CVideoFrames*>(opaque);
    {
        const std::lock_guard lock(self->m_mutex);
        // The finished picture is shown and the one shown before takes the
        // next frame: no picture is allocated or copied per frame.
        std::swap(self->m_decoding, self->m_shown);
        if (self->m_decoding.size() != self->m_shown.size())
            self->m_decoding = QImage(self->m_shown.size(), QImage::Format_RGB32);
    }
    self->RequestRepaint();
}

void CVideoFrames::RequestRepaint()
{
    // Queued: the library's threads never touch a widget.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_surface)
                m_surface->update();
        },
        Qt::QueuedConnection);
}

bool CVideoFrames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || watched != m_surface)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_shown.isNull() && m_notice.isEmpty())
            return false;
    }
    Paint(*m_surface);
    return true;
}

void CVideoFrames::Paint(QWidget& surface)
{
    QPainter painter(&surface);
    painter.fillRect(surface.rect(), kBackground);
    if (!m_notice.isEmpty()) {
        painter.setPen(kNoticeText);
        painter.drawText(surface.rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_notice);
        return;
    }
    // The layout has already fitted the surface to the picture's shape.
    const std::lock_guard lock(m_mutex);
    painter.drawImage(surface.rect(), m_shown);
}
