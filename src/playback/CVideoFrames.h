#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <mutex>

class QWidget;

// Pictures the video library decodes into memory and we paint into a
// surface ourselves: the library can draw only into an X11 window, which a
// surface on a Wayland display is not. The library calls the static members
// on its own threads; painting happens on the window thread.
class CVideoFrames final : public QObject {
public:
    CVideoFrames() = default;

    // Paints into `surface` from now on. Until the first picture the surface
    // paints itself as usual.
    void Attach(QWidget* surface);
    // Forgets the picture on show, so the surface paints itself again.
    void Clear();
    // Says in place of the picture that video cannot be shown.
    void ShowNotice();

    // The library's callbacks, `opaque` being this object.
    static unsigned Format(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                           unsigned* lines);
    static void Cleanup(void* opaque);
    static void* Lock(void* opaque, void** planes);
    static void Display(void* opaque, void* picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint(QWidget& surface);
    void RequestRepaint();

    QPointer<QWidget> m_surface;
    std::mutex m_mutex;
    QImage m_decoding;  // written by the library between Lock and Display
    QImage m_shown;     // the last whole picture
    QString m_notice;
};
