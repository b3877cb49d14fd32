#pragma once
#include <QDialog>
#include <memory>

namespace Ui { class TfrmGuida; }
class PictureButton;

// Wires a link text and its icon: orange while pressed, dark blue when released or
// clicked; `window`'s slots lnkWebMouseDown/Up/Click do the work.
template <typename Window>
void wireLink(Window* window, PictureButton* link, PictureButton* icon);

// The help viewer: a title and a help text chosen by its opener, and a link to the guide.
class TfrmGuida : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* parent = nullptr);
    ~TfrmGuida() override;

    std::unique_ptr<Ui::TfrmGuida> ui;

public slots:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
};

extern TfrmGuida* frmGuida;

#include "ui/PictureButton.h"
template <typename Window>
void wireLink(Window* window, PictureButton* link, PictureButton* icon)
{
    for (PictureButton* b : {link, icon}) {
        QObject::connect(b, &PictureButton::pressed, window, &Window::lnkWebMouseDown);
        QObject::connect(b, &PictureButton::released, window, &Window::lnkWebMouseUp);
        QObject::connect(b, &PictureButton::clicked, window, &Window::lnkWebClick);
    }
}
