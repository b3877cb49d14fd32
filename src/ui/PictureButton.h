#pragma once
#include <QLabel>

// A clickable picture: the command pictures, icons and links of the windows. It reports
// the press, the release and the click separately (links change colour on each), and
// every mouse move over it (status hints).
class PictureButton : public QLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

signals:
    void pressed();
    void released();
    void clicked();
    void hovered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_down = false;
};

// Wires a link text and its icon: orange while pressed, dark blue when released or
// clicked; `window`'s slots lnkWebMouseDown/Up/Click do the work.
template <typename Window>
void wireLink(Window* window, PictureButton* link, PictureButton* icon)
{
    for (PictureButton* b : {link, icon}) {
        QObject::connect(b, &PictureButton::pressed, window, &Window::lnkWebMouseDown);
        QObject::connect(b, &PictureButton::released, window, &Window::lnkWebMouseUp);
        QObject::connect(b, &PictureButton::clicked, window, &Window::lnkWebClick);
    }
}
