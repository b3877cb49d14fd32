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
