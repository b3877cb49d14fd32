/*
 * Shows the card's photo in a dialog that closes on a left click over the photo or the panel
 * around it. The constructor styles the window and makes this object the event filter of both
 * controls. eventFilter pairs each left press with its release through m_pressedOn, and only a
 * release over the same control that took the press counts as a click.
 */
#include "Zoom.h"
#include "ui_TfrmZoom.h"

#include "core/Formats.h"
#include "ui/Look.h"

#include <QMouseEvent>

TfrmZoom* frmZoom = nullptr;

TfrmZoom::TfrmZoom(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmZoom>())
{
    ui->setupUi(this);
    Look::verticalGradient(this, QColor(0x9D, 0xB5, 0xCA), Qt::white);
    Look::centreContainer(this, ui->panContainer);
    Look::noDefaultButtons(this);
    ui->panContainer->installEventFilter(this);
    ui->imgFoto->installEventFilter(this);
    FormCreate();
}

TfrmZoom::~TfrmZoom() = default;

void TfrmZoom::FormCreate()
{
    Formats::applyProcessSettings();
}

// Every left press or release on the two watched controls is consumed here and never reaches the
// control; other buttons and other events go on to the base filter.
bool TfrmZoom::eventFilter(QObject* watched, QEvent* event)
{
    // A click is a left press and release over the same control; the window's own
    // background outside the panel takes no click.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedOn = widget;
            return true;
        }
        // Example: press on imgFoto, drag off and release outside its rect; contains is false, so
        // nothing closes, and m_pressedOn is still reset for the next press.
        const bool click = m_pressedOn == widget && widget->rect().contains(mouse->position().toPoint());
        m_pressedOn = nullptr;
        if (click) {
            if (widget == ui->imgFoto)
                imgFotoClick();
            else
                panContainerClick();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmZoom::imgFotoClick() { close(); }
void TfrmZoom::panContainerClick() { close(); }
