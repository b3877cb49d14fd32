/*
 * Builds the shared menu sheet dialog. The constructor takes the sheet design. setUp styles the
 * form, wires its two buttons and then applies the format settings. Stampa fills the sheet from
 * the menu archive window's controls and hands it to the subclass's output step. currentCard reads
 * frmMenu's text fields and dish rows when it is called, so the sheet carries whatever the archive
 * window shows, saved or not.
 */
#include "MenuSheetWindow.h"

#include "core/Formats.h"
#include "core/MenuSheet.h"
#include "menus/Menu.h"
#include "ui/Look.h"
#include "ui_TfrmMenu.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The card of the menu archive window as the user sees it; an empty card without it.
MenuSheet::Card currentCard()
{
    MenuSheet::Card card;
    if (!frmMenu)
        return card;
    const Ui::TfrmMenu& ui = *frmMenu->ui;
    card.title = ui.txtTitolo->text();
    card.cover = ui.txtCoperto->text();
    card.allergens = ui.txtAllergeni->text();
    card.notes = ui.txtNote->text();
    // dishRows must return at least MenuSheet::kDishes rows, since the loop reads exactly that
    // many through rows.at.
    const QList<TfrmMenu::DishRow> rows = TfrmMenu::dishRows(ui);
    for (int row = 0; row < MenuSheet::kDishes; ++row)
        card.dishes[row] = {rows.at(row).nome->text(), rows.at(row).descrizione->text(), rows.at(row).prezzo->text()};
    return card;
}

} // namespace

MenuSheetWindow::MenuSheetWindow(QWidget* parent) : QDialog(parent), repDocumento(MenuSheet::design()) {}

void MenuSheetWindow::setUp(QWidget* sfondo, QWidget* separa, QPushButton* annulla, QPushButton* stampa)
{
    Look::fixedWindow(this);
    Look::centreOnOwner(this);
    Look::verticalGradient(this, QColor(0x74, 0x94, 0xB3), Qt::white);
    sfondo->setStyleSheet(Look::rectangleStyle(Qt::white));
    separa->setStyleSheet(Look::rectangleStyle(QColor(0x70, 0x80, 0x90)));
    Look::noDefaultButtons(this);
    Look::escapeDoesNothing(this);
    connect(annulla, &QPushButton::clicked, this, &MenuSheetWindow::btnAnnullaClick);
    connect(stampa, &QPushButton::clicked, this, &MenuSheetWindow::btnStampaClick);
    // Runs last, after both buttons are connected.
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
    // The card is read when Stampa is pressed, so it matches the archive window's controls at that
    // moment and not as they were when this window opened.
    MenuSheet::fill(repDocumento, currentCard());
    // A failing printer or report leaves the window open, to try again or to leave with
    // Annulla.
    if (output(repDocumento))
        close();
}
