/*
 * Runs the menu archive window. The constructor styles the areas, connects the buttons, sets the
 * status hints and the Return order, registers the window and a recipe import callback, and then
 * limits the edits. A card moves between the controls and a fixed-size MenuRecord buffer through
 * edits(), whose position f is record field Field(f); FormCreate, showRecord and cardRecord all
 * rely on that one order. Browsing, saving and duplicating go to ArchiveCard with a Card built
 * afresh for each command. Each child window is a modal dialog created and deleted per click.
 */
#include "Menu.h"
#include "ui_TfrmMenu.h"

#include "core/Formats.h"
#include "core/HelpTexts.h"
#include "core/MenuRecord.h"
#include "core/RecordFile.h"
#include "menus/AnteprimaMenu.h"
#include "menus/ExpMenu.h"
#include "menus/MenuSegnalati.h"
#include "menus/StampaMenu.h"
#include "menus/TrovaMenu.h"
#include "recipes/TrovaRicette.h"
#include "ui/ArchiveCard.h"
#include "ui/Behaviours.h"
#include "ui/Guida.h"
#include "ui/Look.h"
#include "ui/Seams.h"
#include "ui/SwitchedWindows.h"
#include "ui_TfrmMenuSegnalati.h"
#include "ui_TfrmTrovaMenu.h"
#include "ui_TfrmTrovaRicette.h"

#include <QCloseEvent>
#include <QShowEvent>

// The static subNuovoRecord and the dish import callback reach the window only through this
// pointer, and both do nothing while it is null.
TfrmMenu* frmMenu = nullptr;

namespace {

using MenuRecord::Field;

// Goes into each Card as missingTitle, the message shown when a save is tried with no menu title.
const QString kMissingTitle =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il titolo del menu.");
const QString kImportHint = QStringLiteral("Importa i dati dall'archivio delle ricette.");

using DishRow = TfrmMenu::DishRow;

// The edit of each of the 36 texts, in the record's order.
QList<QLineEdit*> edits(const Ui::TfrmMenu& ui)
{
    // The head texts come first, then all ten names, then all ten descriptions, then all ten
    // prices, so fields of one kind sit together. Position f in this list is record field
    // Field(f), so moving an edit here moves its text into another slot of the record.
    QList<QLineEdit*> out = {ui.txtTitolo, ui.txtStagione, ui.txtCoperto, ui.txtAvvertenze};
    const QList<DishRow> rows = TfrmMenu::dishRows(ui);
    for (const DishRow& r : rows)
        out.append(r.nome);
    for (const DishRow& r : rows)
        out.append(r.descrizione);
    for (const DishRow& r : rows)
        out.append(r.prezzo);
    out << ui.txtAllergeni << ui.txtNote;
    // 4 head texts + 3 × 10 dish texts + 2 tail texts = 36.
    Q_ASSERT(out.size() == MenuRecord::kTextFields);
    return out;
}

// The Return cycle: the head, then row by row name, description and price, then the
// allergens and the footnotes, and back to the title.
QList<QLineEdit*> returnCycle(const Ui::TfrmMenu& ui)
{
    QList<QLineEdit*> out = {ui.txtTitolo, ui.txtStagione, ui.txtCoperto, ui.txtAvvertenze};
    // Here each row's name, description and price follow one another, unlike in edits().
    for (const DishRow& r : TfrmMenu::dishRows(ui))
        out << r.nome << r.descrizione << r.prezzo;
    out << ui.txtAllergeni << ui.txtNote;
    return out;
}

void setEditText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0); // a text wider than its box shows its beginning
}

} // namespace

QList<TfrmMenu::DishRow> TfrmMenu::dishRows(const Ui::TfrmMenu& ui)
{
    // Row k is built from the widgets whose names end in k, and importDish reaches row k at index
    // k − 1.
    return {
        {ui.txtNome01, ui.txtDescrizione01, ui.txtPrezzo01, ui.impPietanza01},
        {ui.txtNome02, ui.txtDescrizione02, ui.txtPrezzo02, ui.impPietanza02},
        {ui.txtNome03, ui.txtDescrizione03, ui.txtPrezzo03, ui.impPietanza03},
        {ui.txtNome04, ui.txtDescrizione04, ui.txtPrezzo04, ui.impPietanza04},
        {ui.txtNome05, ui.txtDescrizione05, ui.txtPrezzo05, ui.impPietanza05},
        {ui.txtNome06, ui.txtDescrizione06, ui.txtPrezzo06, ui.impPietanza06},
        {ui.txtNome07, ui.txtDescrizione07, ui.txtPrezzo07, ui.impPietanza07},
        {ui.txtNome08, ui.txtDescrizione08, ui.txtPrezzo08, ui.impPietanza08},
        {ui.txtNome09, ui.txtDescrizione09, ui.txtPrezzo09, ui.impPietanza09},
        {ui.txtNome10, ui.txtDescrizione10, ui.txtPrezzo10, ui.impPietanza10},
    };
}

TfrmMenu::TfrmMenu(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfrmMenu>())
{
    ui->setupUi(this);
    Look::verticalGradient(this, QColor(0x42, 0x7A, 0xA8), Qt::white);
    Look::centreContainer(this, ui->panContainer);
    Look::noDefaultButtons(this);

    // The areas, back to front; each has a border of its own fill unless told.
    const QColor white = Qt::white;
    const QColor section(0xC8, 0xD6, 0xE3), bar(0x35, 0x6A, 0x9F);
    ui->shpContainer->setStyleSheet(Look::gradientStyle(QColor(0x42, 0x7A, 0xA8), white, white));
    for (QFrame* f : {ui->shpEsci, ui->shpRiepiloghi, ui->shpRecord, ui->shpAnteprima, ui->shpStampa,
                      ui->shpNuovo, ui->shpSfondo01, ui->shpSfondo02})
        f->setStyleSheet(Look::rectangleStyle(white));
    ui->shpSezione01->setStyleSheet(Look::rectangleStyle(section, white));
    ui->shpInfo->setStyleSheet(Look::rectangleStyle(QColor(0x30, 0x30, 0xDD)));
    for (QFrame* f : {ui->sfoPietanza, ui->sfoDescrizione, ui->sfoPrezzo})
        f->setStyleSheet(Look::rectangleStyle(bar));
    ui->shpSfondo03->setStyleSheet(Look::rectangleStyle(section));

    connect(ui->cmdNuovo, &PictureButton::clicked, this, &TfrmMenu::cmdNuovoClick);
    connect(ui->cmdSalva, &PictureButton::clicked, this, &TfrmMenu::cmdSalvaClick);
    connect(ui->cmdDuplica, &PictureButton::clicked, this, &TfrmMenu::cmdDuplicaClick);
    connect(ui->cmdPrimo, &PictureButton::clicked, this, &TfrmMenu::cmdPrimoClick);
    connect(ui->cmdIndietro, &PictureButton::clicked, this, &TfrmMenu::cmdIndietroClick);
    connect(ui->cmdAvanti, &PictureButton::clicked, this, &TfrmMenu::cmdAvantiClick);
    connect(ui->cmdUltimo, &PictureButton::clicked, this, &TfrmMenu::cmdUltimoClick);
    connect(ui->cmdTrova, &PictureButton::clicked, this, &TfrmMenu::cmdTrovaClick);
    connect(ui->cmdSegnalati, &PictureButton::clicked, this, &TfrmMenu::cmdSegnalatiClick);
    connect(ui->cmdStampa, &PictureButton::clicked, this, &TfrmMenu::cmdStampaClick);
    connect(ui->cmdAnteprima, &PictureButton::clicked, this, &TfrmMenu::cmdAnteprimaClick);
    connect(ui->cmdEsporta, &PictureButton::clicked, this, &TfrmMenu::cmdEsportaClick);
    connect(ui->cmdEsci, &PictureButton::clicked, this, &TfrmMenu::cmdEsciClick);
    connect(ui->cmdGuida, &PictureButton::clicked, this, &TfrmMenu::cmdGuidaClick);
    // Each import button goes to its own slot, which passes its row number on to impPietanzaClick.
    connect(ui->impPietanza01, &PictureButton::clicked, this, &TfrmMenu::impPietanza01Click);
    connect(ui->impPietanza02, &PictureButton::clicked, this, &TfrmMenu::impPietanza02Click);
    connect(ui->impPietanza03, &PictureButton::clicked, this, &TfrmMenu::impPietanza03Click);
    connect(ui->impPietanza04, &PictureButton::clicked, this, &TfrmMenu::impPietanza04Click);
    connect(ui->impPietanza05, &PictureButton::clicked, this, &TfrmMenu::impPietanza05Click);
    connect(ui->impPietanza06, &PictureButton::clicked, this, &TfrmMenu::impPietanza06Click);
    connect(ui->impPietanza07, &PictureButton::clicked, this, &TfrmMenu::impPietanza07Click);
    connect(ui->impPietanza08, &PictureButton::clicked, this, &TfrmMenu::impPietanza08Click);
    connect(ui->impPietanza09, &PictureButton::clicked, this, &TfrmMenu::impPietanza09Click);
    connect(ui->impPietanza10, &PictureButton::clicked, this, &TfrmMenu::impPietanza10Click);

    // Pairs of widget and hint text for Behaviours::statusHints, which also receives panInfo, the
    // background widgets and the keepers.
    QList<std::pair<QWidget*, QString>> hints = {
        {ui->cmdNuovo, QStringLiteral("Predispone la schermata per l'inserimento di una nuova scheda.")},
        {ui->cmdDuplica,
         QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.")},
        {ui->cmdSalva, QStringLiteral("Salva la scheda corrente in archivio.")},
        {ui->cmdTrova, QStringLiteral("Trova una scheda in archivio.")},
        {ui->cmdAnteprima, QStringLiteral("Visualizza l'anteprima di stampa del menu corrente.")},
        {ui->cmdStampa, QStringLiteral("Stampa il menu corrente.")},
        {ui->cmdPrimo, QStringLiteral("Visualizza la prima scheda in archivio.")},
        {ui->cmdIndietro, QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {ui->cmdAvanti, QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {ui->cmdUltimo, QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {ui->cmdEsporta, QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel.")},
        {ui->cmdSegnalati, QStringLiteral("Visualizza il riepilogo dei menu segnalati.")},
        {ui->cmdGuida, QStringLiteral("Visualizza la guida in linea.")},
        {ui->cmdEsci, QStringLiteral("Esci dalla schermata di lavoro corrente.")},
        {ui->chkSegnalato, QStringLiteral("Spunta questa casella per segnalare il menu.")},
    };
    // All ten import buttons share the same hint, kImportHint.
    for (const DishRow& r : dishRows(*ui))
        hints.append(std::pair<QWidget*, QString>(r.importa, kImportHint));
    // The form, its container and the painted areas are handed to statusHints as the background.
    const QList<QWidget*> background = {
        this, ui->panContainer, ui->shpContainer, ui->shpNuovo, ui->shpStampa, ui->shpAnteprima,
        ui->shpRecord, ui->shpRiepiloghi, ui->shpEsci, ui->shpSezione01, ui->shpSfondo01,
        ui->shpSfondo02, ui->sfoPietanza, ui->sfoDescrizione, ui->sfoPrezzo, ui->shpSfondo03,
    };
    // The edits, the two pictures and the status bar keep the line as it is.
    QList<QWidget*> keepers = {ui->icoLogo, ui->icoSegnalato, ui->shpInfo, ui->panInfo};
    for (QLineEdit* e : edits(*ui))
        keepers.append(e);
    Behaviours::statusHints(ui->panInfo, hints, background, keepers);
    // The captions, the column titles and the position are only painted on the background:
    // the mouse over them is over the background.
    for (QLabel* caption : ui->panContainer->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (caption->objectName().startsWith(QLatin1String("lbl")))
            caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QList<QLineEdit*> cycle = returnCycle(*ui);
    QList<std::pair<QWidget*, QWidget*>> order;
    // Each edit is paired with the one after it, and the modulo pairs the last edit with the
    // first. With 36 edits, i = 35 gives (35 + 1) % 36 = 0, so Return in txtNote leads back to
    // txtTitolo.
    for (qsizetype i = 0; i < cycle.size(); ++i)
        order.append(std::pair<QWidget*, QWidget*>(cycle.at(i), cycle.at((i + 1) % cycle.size())));
    Behaviours::returnOrder(order);

    // Registers this window as the menu archive. The destructor removes the registration only
    // while it still names this window.
    SwitchedWindows::setMenuArchive(this);
    // The callback captures nothing and looks up frmMenu when it runs. An import that arrives
    // while frmMenu is null is dropped, and one that arrives while frmMenu points here fills a
    // dish row of this window.
    TfrmTrovaRicette::setDishImport([](int row, const QString& nome, const QString& descrizione,
                                       const QString& prezzo) {
        if (frmMenu)
            frmMenu->importDish(row, nome, descrizione, prezzo);
    });
    // Called last, once setupUi has created every edit whose length it sets.
    FormCreate();
}

TfrmMenu::~TfrmMenu()
{
    // Comparing first leaves in place any registration made since this window registered.
    if (SwitchedWindows::menuArchive() == this)
        SwitchedWindows::setMenuArchive(nullptr);
}

void TfrmMenu::FormCreate()
{
    Formats::applyProcessSettings();
    // Each edit takes as many characters as its field holds.
    const QList<QLineEdit*> all = edits(*ui);
    // QLineEdit also cuts text set by the program to this length, so texts shown from a record or
    // imported from a recipe never exceed the slot they are saved into.
    for (int f = 0; f < all.size(); ++f)
        all.at(f)->setMaxLength(MenuRecord::capacity(Field(f)));
}

void TfrmMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the program's own showing (the hand-over) starts a new card; the window coming
    // back from the task bar keeps its card.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMenu::FormShow()
{
    // Clears the card through frmMenu rather than this, so it empties this window only when
    // frmMenu points to it.
    subNuovoRecord();
}

void TfrmMenu::closeEvent(QCloseEvent* event)
{
    // The close is never refused, and the window then hands over to the start window, maximised,
    // through SwitchedWindows.
    event->accept();
    SwitchedWindows::handOver(this, SwitchedWindows::startWindow(), SwitchedWindows::Maximised);
}

void TfrmMenu::cmdEsciClick()
{
    close();
}

void TfrmMenu::cmdNuovoClick()
{
    subNuovoRecord();
}

void TfrmMenu::subNuovoRecord()
{
    // Being static, it has no window of its own and returns at once when frmMenu is null.
    if (!frmMenu)
        return;
    Ui::TfrmMenu& ui = *frmMenu->ui;
    for (QLineEdit* e : edits(ui))
        e->clear();
    // A new card starts unflagged and without a position.
    ui.chkSegnalato->setChecked(false);
    ui.lblPosizione->clear();
    ui.txtTitolo->setFocus();
}

void TfrmMenu::showRecord(const QByteArray& record, qint64 position)
{
    // The check comes before any edit changes and before the raw pointer below is read, so a short
    // buffer is never read past its end.
    if (record.size() != MenuRecord::kSize)
        return;
    const char* r = record.constData();
    const QList<QLineEdit*> all = edits(*ui);
    // Field(f) is the field behind edit f, the same pairing cardRecord writes with, so a record
    // shown and then saved again keeps each text in its slot.
    for (int f = 0; f < all.size(); ++f)
        setEditText(all.at(f), MenuRecord::trimmedText(r, Field(f)));
    if (const std::optional<bool> flagged = MenuRecord::flag(r))
        ui->chkSegnalato->setChecked(*flagged);
    ui->lblPosizione->setText(RecordPosition::toText(position));
}

void TfrmMenu::importDish(int row, const QString& nome, const QString& descrizione, const QString& prezzo)
{
    // Rows count from 1, and row 1 is index 0 of dishRows. A row below 1 or above kDishRows is
    // ignored and the card stays untouched.
    if (row < 1 || row > MenuRecord::kDishRows)
        return;
    const DishRow r = dishRows(*ui).at(row - 1);
    setEditText(r.nome, nome);
    setEditText(r.descrizione, descrizione);
    setEditText(r.prezzo, prezzo);
}

QByteArray TfrmMenu::cardRecord() const
{
    // Built from zeros: whatever follows a text in its slot is zero.
    QByteArray record = MenuRecord::emptyRecord();
    const QList<QLineEdit*> all = edits(*ui);
    for (int f = 0; f < all.size(); ++f)
        MenuRecord::setText(record, Field(f), all.at(f)->text());
    MenuRecord::setFlag(record, ui->chkSegnalato->isChecked());
    return record;
}

ArchiveCard::Card TfrmMenu::card()
{
    // A Card is built anew for each command, so its callbacks capture this and read the controls
    // only when ArchiveCard calls them, after any typing.
    ArchiveCard::Card c;
    c.window = this;
    c.fileName = QString::fromLatin1(MenuRecord::kFileName);
    c.recordSize = MenuRecord::kSize;
    c.lblPosizione = ui->lblPosizione;
    c.title = ui->txtTitolo;
    c.missingTitle = kMissingTitle;
    c.record = [this] { return cardRecord(); };
    c.show = [this](const QByteArray& r, qint64 position) { showRecord(r, position); };
    // A failed save is reported as an error, while a failed duplicate is reported only as a
    // warning.
    c.saveFailure = Seams::MessageKind::Error;
    // A copy starts unflagged, and the archive is opened (and created when missing) so
    // that the user learns at once when it cannot be reached.
    c.prepareDuplicate = [this] { ui->chkSegnalato->setChecked(false); };
    c.duplicateTouchesFile = true;
    c.duplicateFailure = Seams::MessageKind::Warning;
    return c;
}

// Each arrow builds a fresh Card and passes the direction to ArchiveCard::navigate.
void TfrmMenu::cmdPrimoClick() { ArchiveCard::navigate(card(), ArchiveNavigation::Command::First); }
void TfrmMenu::cmdIndietroClick() { ArchiveCard::navigate(card(), ArchiveNavigation::Command::Previous); }
void TfrmMenu::cmdAvantiClick() { ArchiveCard::navigate(card(), ArchiveNavigation::Command::Next); }
void TfrmMenu::cmdUltimoClick() { ArchiveCard::navigate(card(), ArchiveNavigation::Command::Last); }

void TfrmMenu::cmdSalvaClick()
{
    ArchiveCard::save(card());
}

void TfrmMenu::cmdDuplicaClick()
{
    ArchiveCard::duplicate(card());
}

void TfrmMenu::cmdTrovaClick()
{
    // Each child window is parented to this one, run modally with exec and deleted once exec
    // returns. lblMemory carries the caller tag.
    auto* w = new TfrmTrovaMenu(this);
    w->ui->lblMemory->setText(QStringLiteral("menu"));
    w->exec();
    delete w;
}

void TfrmMenu::cmdSegnalatiClick()
{
    auto* w = new TfrmMenuSegnalati(this);
    w->exec();
    delete w;
}

void TfrmMenu::cmdStampaClick()
{
    auto* w = new TfrmStampaMenu(this);
    w->exec();
    delete w;
}

void TfrmMenu::cmdAnteprimaClick()
{
    auto* w = new TfrmAnteprimaMenu(this);
    w->exec();
    delete w;
}

void TfrmMenu::cmdEsportaClick()
{
    auto* w = new TfrmExpMenu(this);
    w->exec();
    delete w;
}

void TfrmMenu::impPietanzaClick(int row)
{
    auto* w = new TfrmTrovaRicette(this);
    // The caller tag is menu_ followed by the row in two digits padded with 0: row 3 gives menu_03
    // and row 10 gives menu_10.
    w->ui->lblMemory->setText(QStringLiteral("menu_%1").arg(row, 2, 10, QLatin1Char('0')));
    w->exec();
    delete w;
}

void TfrmMenu::cmdGuidaClick()
{
    showHelp(this, QStringLiteral("Applicazione Stampa Menu."), HelpTexts::menuArchive());
}
