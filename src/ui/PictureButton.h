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

// The link text is dark blue, orange while it or its icon is pressed.
void wireLinkColours(PictureButton* link, PictureButton* icon);

// Wires a link text and its icon: their colours as wireLinkColours, and a click on either
// runs `window`'s lnkWebClick, which opens the link.
template <typename Window>
void wireLink(Window* window, PictureButton* link, PictureButton* icon)
{
    wireLinkColours(link, icon);
    for (PictureButton* b : {link, icon})
        QObject::connect(b, &PictureButton::clicked, window, &Window::lnkWebClick);
}
