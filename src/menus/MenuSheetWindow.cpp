#include "MenuSheetWindow.h"

#include "core/Formats.h"
#include "core/MenuSheet.h"
#include "core/ReportRenderer.h"
#include "menus/Menu.h"
#include "ui/Look.h"
#include "ui/Seams.h"
#include "ui_TfrmMenu.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The card of the menu archive window as the user sees it.
MenuSheet::Card cardOf(const TfrmMenu& window)
{
    const Ui::TfrmMenu& ui = *window.ui;
    MenuSheet::Card card;
    card.title = ui.txtTitolo->text();
    card.cover = ui.txtCoperto->text();
    card.allergens = ui.txtAllergeni->text();
    card.notes = ui.txtNote->text();
    const QLineEdit* const names[] = {ui.txtNome01, ui.txtNome02, ui.txtNome03, ui.txtNome04, ui.txtNome05,
                                      ui.txtNome06, ui.txtNome07, ui.txtNome08, ui.txtNome09, ui.txtNome10};
    const QLineEdit* const descriptions[] = {
        ui.txtDescrizione01, ui.txtDescrizione02, ui.txtDescrizione03, ui.txtDescrizione04, ui.txtDescrizione05,
        ui.txtDescrizione06, ui.txtDescrizione07, ui.txtDescrizione08, ui.txtDescrizione09, ui.txtDescrizione10};
    const QLineEdit* const prices[] = {ui.txtPrezzo01, ui.txtPrezzo02, ui.txtPrezzo03, ui.txtPrezzo04,
                                       ui.txtPrezzo05, ui.txtPrezzo06, ui.txtPrezzo07, ui.txtPrezzo08,
                                       ui.txtPrezzo09, ui.txtPrezzo10};
    for (int row = 0; row < MenuSheet::kDishes; ++row)
        card.dishes[row] = {names[row]->text(), descriptions[row]->text(), prices[row]->text()};
    return card;
}

} // namespace

MenuSheetWindow::MenuSheetWindow(QWidget* parent) : QDialog(parent), repDocumento(MenuSheet::design()) {}

void MenuSheetWindow::setUp(QWidget* sfondo, QWidget* separa, QPushButton* annulla, QPushButton* stampa)
{
    Look::fixedWindow(this);
    Look::verticalGradient(this, QColor(0x74, 0x94, 0xB3), Qt::white);
    sfondo->setStyleSheet(Look::rectangleStyle(Qt::white));
    separa->setStyleSheet(Look::rectangleStyle(QColor(0x70, 0x80, 0x90)));
    Look::noDefaultButtons(this);
    connect(annulla, &QPushButton::clicked, this, &MenuSheetWindow::btnAnnullaClick);
    connect(stampa, &QPushButton::clicked, this, &MenuSheetWindow::btnStampaClick);
    FormCreate();
}

void MenuSheetWindow::FormCreate()
{
    Formats::applyProcessSettings();
}

void MenuSheetWindow::btnAnnullaClick()
{
    close();
}

void MenuSheetWindow::btnStampaClick()
{
    // A failing printer or report must not end the program: the user is told and the
    // window stays open, to try again or to leave with Annulla.
    try {
        MenuSheet::fill(repDocumento, cardOf(*frmMenu));
        output(Report::Document(repDocumento));
    } catch (...) {
        Seams::prompter().message(this, Seams::MessageKind::Error, Report::printFailureMessage());
        return;
    }
    close();
}

void MenuSheetWindow::keyPressEvent(QKeyEvent* event)
{
    // The window is left through its own buttons only: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
