#pragma once

#include "controls/CArtImage.h"

#include <QAbstractButton>
#include <QImage>

#include <array>

// A push button of the skin: a PNG scaled to the button over whatever the
// parent painted beneath it, brighter while the mouse is over it and moved
// one pixel right and down while pressed. A second, alternate image can
// stand in for the standard one; in toggle mode every click swaps them,
// and the pressed look already shows the set the click switches to.
class CSkinButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CSkinButton(QWidget* parent = nullptr);

    // False when the image cannot be loaded. Without a standard image the
    // button draws nothing; without an alternate it keeps the standard set.
    bool LoadStdImage(unsigned id);
    bool LoadAltImage(unsigned id);
    void SetToggle(bool toggle) { m_toggle = toggle; }
    // Chooses the image set and repaints.
    void SetAltShown(bool shown);
    bool AltShown() const { return m_altShown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum Look { kNormal, kPressed, kHot, kLookCount };
    using LookSet = std::array<QImage, kLookCount>;

    bool LoadImage(CArtImage& holder, unsigned id);
    void OnClicked();
    const QImage* CurrentLook();
    // Looks are rendered once per image and size: a paint is then a single copy.
    void RenderLooksIfNeeded();
    LookSet RenderLooks(const QImage& image) const;

    CArtImage m_stdImage;
    CArtImage m_altImage;
    LookSet m_stdLooks;
    LookSet m_altLooks;
    QSize m_looksSize;
    bool m_toggle = false;
    bool m_altShown = false;
    bool m_hovering = false;
};
