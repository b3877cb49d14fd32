/*
 * Runs the recipe archive window. A table of bindings ties each record field to exactly one edit,
 * memo or hidden label, so showing, clearing and building a record are each one loop over it.
 * Archive commands go through ArchiveCard with a Card that card() builds on demand, supplying
 * record callbacks, photo saving and duplicate preparation. Sub-windows run modally and are
 * deleted afterwards, with lblMemory tagged for those that check it. The photo file is named after
 * lblPosizione, so subApriFoto and subSalvaFoto depend on that label holding the current record's
 * position.
 */
#include "Ricette.h"
#include "ui_TfrmAllegaCartella.h"
#include "ui_TfrmCreaRTF.h"
#include "ui_TfrmRicette.h"
#include "ui_TfrmTrovaRicette.h"
#include "ui_TfrmZoom.h"

#include "core/Formats.h"
#include "core/HelpTexts.h"
#include "core/RecipeRecord.h"
#include "core/RecordFile.h"
#include "core/TextRules.h"
#include "recipes/AllegaCartella.h"
#include "recipes/CreaRTF.h"
#include "recipes/ExpRicette.h"
#include "recipes/MemoText.h"
#include "recipes/Photo.h"
#include "recipes/RicetteSegnalate.h"
#include "recipes/StampaRicette.h"
#include "recipes/TrovaRicette.h"
#include "recipes/WebCam.h"
#include "recipes/Zoom.h"
#include "ui/ArchiveCard.h"
#include "ui/Behaviours.h"
#include "ui/Guida.h"
#include "ui/Look.h"
#include "ui/Seams.h"
#include "ui/SwitchedWindows.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QScreen>
#include <QShowEvent>

TfrmRicette* frmRicette = nullptr;

namespace {

using RecipeRecord::Field;
const QString kMissingName =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome della ricetta.");
const QString kPictureTitle = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap.");
// The file system tells case apart: photos from cameras often end in ".JPG".
const QString kPictureFilter = QStringLiteral(
    "Immagine JPEG (*.jpg *.jpeg *.JPG *.JPEG);;Immagine Bitmap (*.bmp *.BMP)");
const QString kPhotoNotSaved = QStringLiteral("Attenzione: non è stato possibile salvare la foto della scheda.");

// Both memos share one limit; the assertion stops the build if the two capacities differ.
constexpr int kMemoLimit = RecipeRecord::capacity(RecipeRecord::Ingredienti);
static_assert(kMemoLimit == RecipeRecord::capacity(RecipeRecord::Preparazione));

// Which control of the card shows which field, in record order; exactly one of the three
// controls is set.
struct Binding {
    Field field;
    QLineEdit* edit = nullptr;
    QPlainTextEdit* memo = nullptr;
    QLabel* label = nullptr;
};

// This order is also the order in which cardRecord writes fields and showRecord fills controls.
// The attachment fields have no edit of their own, only labels that the attachments window fills.
QList<Binding> bindings(const Ui::TfrmRicette& ui)
{
    using namespace RecipeRecord;
    return {
        {Nome, ui.txtNome},
        {Portata, ui.txtPortata},
        {Nazionalita, ui.txtNazionalita},
        {Difficolta, ui.txtDifficolta},
        {Vino, ui.txtVino},
        {Tempo, ui.txtTempo},
        {Calorie, ui.txtCalorie},
        {Ingredienti, nullptr, ui.txtIngredienti},
        {Preparazione, nullptr, ui.txtPreparazione},
        {Descrizione, ui.txtDescrizione},
        {Prezzo, ui.txtPrezzo},
        {Fonte, ui.txtFonte},
        {Servizio, ui.txtServizio},
        {Note, ui.txtNote},
        {File01, nullptr, nullptr, ui.lblFile01},
        {File02, nullptr, nullptr, ui.lblFile02},
        {File03, nullptr, nullptr, ui.lblFile03},
        {Desc01, nullptr, nullptr, ui.lblDesc01},
        {Desc02, nullptr, nullptr, ui.lblDesc02},
        {Desc03, nullptr, nullptr, ui.lblDesc03},
    };
}

QString controlText(const Binding& b)
{
    // Memo text comes through MemoText::text, which keeps no-break spaces and turns paragraph and
    // line separators into LF.
    if (b.edit)
        return b.edit->text();
    if (b.memo)
        return MemoText::text(b.memo);
    // Neither an edit nor a memo means the label, which the table always sets in that case.
    return b.label->text();
}

void setControlText(const Binding& b, const QString& text)
{
    if (b.edit) {
        b.edit->setText(text);
        b.edit->setCursorPosition(0); // a text wider than its box shows its beginning
    } else if (b.memo)
        b.memo->setPlainText(text);
    else
        b.label->setText(text);
}

void showPlaceholder(Ui::TfrmRicette& ui)
{
    ui.imgFoto->setImage(ui.imgBianco->image());
}

void clearAttachments(Ui::TfrmRicette& ui)
{
    for (QLabel* l : {ui.lblFile01, ui.lblFile02, ui.lblFile03, ui.lblDesc01, ui.lblDesc02, ui.lblDesc03})
        l->clear();
}

} // namespace

TfrmRicette::TfrmRicette(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfrmRicette>())
{
    ui->setupUi(this);
    Look::verticalGradient(this, QColor(0x42, 0x7A, 0xA8), Qt::white);
    Look::centreContainer(this, ui->panContainer);
    Look::noDefaultButtons(this);

    // The areas, back to front; each has a border of its own fill unless told.
    const QColor white = Qt::white;
    const QColor section(0xC8, 0xD6, 0xE3), field(0xE3, 0xEA, 0xF1);
    ui->shpContainer->setStyleSheet(Look::gradientStyle(QColor(0x42, 0x7A, 0xA8), white, white));
    for (QFrame* f : {ui->shpEsci, ui->shpRiepiloghi, ui->shpRecord, ui->shpAnteprima, ui->shpStampa,
                      ui->shpNuovo, ui->shpSfondo00, ui->bkgSegnalata})
        f->setStyleSheet(Look::rectangleStyle(white));
    ui->shpSezione01->setStyleSheet(Look::rectangleStyle(section, white));
    ui->shpInfo->setStyleSheet(Look::rectangleStyle(QColor(0x30, 0x30, 0xDD)));
    ui->shpFoto->setStyleSheet(Look::rectangleStyle(QColor(0xD3, 0xE2, 0xEE)));
    for (QFrame* f : {ui->shpSfondo02, ui->shpSfondo03, ui->shpSfondo01})
        f->setStyleSheet(Look::rectangleStyle(field));

    // imgBianco must hold the placeholder before showPlaceholder copies from it.
    ui->imgBianco->setImage(Photo::placeholder());
    showPlaceholder(*ui);

    connect(ui->cmdNuovo, &PictureButton::clicked, this, &TfrmRicette::cmdNuovoClick);
    connect(ui->cmdSalva, &PictureButton::clicked, this, &TfrmRicette::cmdSalvaClick);
    connect(ui->cmdDuplica, &PictureButton::clicked, this, &TfrmRicette::cmdDuplicaClick);
    connect(ui->cmdPrimo, &PictureButton::clicked, this, &TfrmRicette::cmdPrimoClick);
    connect(ui->cmdIndietro, &PictureButton::clicked, this, &TfrmRicette::cmdIndietroClick);
    connect(ui->cmdAvanti, &PictureButton::clicked, this, &TfrmRicette::cmdAvantiClick);
    connect(ui->cmdUltimo, &PictureButton::clicked, this, &TfrmRicette::cmdUltimoClick);
    connect(ui->cmdTrova, &PictureButton::clicked, this, &TfrmRicette::cmdTrovaClick);
    connect(ui->cmdSegnalate, &PictureButton::clicked, this, &TfrmRicette::cmdSegnalateClick);
    connect(ui->cmdStampa, &PictureButton::clicked, this, &TfrmRicette::cmdStampaClick);
    connect(ui->cmdWord, &PictureButton::clicked, this, &TfrmRicette::cmdWordClick);
    connect(ui->cmdEsporta, &PictureButton::clicked, this, &TfrmRicette::cmdEsportaClick);
    connect(ui->cmdFile, &PictureButton::clicked, this, &TfrmRicette::cmdFileClick);
    connect(ui->cmdEsci, &PictureButton::clicked, this, &TfrmRicette::cmdEsciClick);
    connect(ui->cmdGuida, &PictureButton::clicked, this, &TfrmRicette::cmdGuidaClick);
    connect(ui->btnCaricaFoto, &PictureButton::clicked, this, &TfrmRicette::btnCaricaFotoClick);
    connect(ui->btnSalvaFoto, &PictureButton::clicked, this, &TfrmRicette::btnSalvaFotoClick);
    connect(ui->btnCancFoto, &PictureButton::clicked, this, &TfrmRicette::btnCancFotoClick);
    connect(ui->btnZoomFoto, &PictureButton::clicked, this, &TfrmRicette::btnZoomFotoClick);
    connect(ui->btnAcquisisciFoto, &PictureButton::clicked, this, &TfrmRicette::btnAcquisisciFotoClick);

    const QList<std::pair<QWidget*, QString>> hints = {
        {ui->cmdNuovo, QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda.")},
        {ui->cmdDuplica,
         QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.")},
        {ui->cmdSalva, QStringLiteral("Salva la scheda corrente in archivio.")},
        {ui->cmdTrova, QStringLiteral("Trova una scheda in archivio.")},
        {ui->cmdFile, QStringLiteral("Allega file alla scheda corrente.")},
        {ui->cmdStampa, QStringLiteral("Stampa la scheda corrente.")},
        {ui->cmdWord, QStringLiteral("Esporta la scheda corrente in un documento in formato RTF.")},
        {ui->cmdPrimo, QStringLiteral("Visualizza la prima scheda in archivio.")},
        {ui->cmdIndietro, QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {ui->cmdAvanti, QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {ui->cmdUltimo, QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {ui->cmdEsporta, QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel.")},
        {ui->cmdSegnalate, QStringLiteral("Visualizza il riepilogo delle ricette segnalate.")},
        {ui->cmdGuida, QStringLiteral("Visualizza la guida in linea.")},
        {ui->cmdEsci, QStringLiteral("Esci dalla schermata di lavoro corrente.")},
        {ui->btnZoomFoto, QStringLiteral("Visualizza la foto nelle sue dimensioni reali.")},
        {ui->btnCancFoto, QStringLiteral("Cancella la foto.")},
        {ui->btnCaricaFoto, QStringLiteral("Carica una foto esistente.")},
        {ui->btnAcquisisciFoto, QStringLiteral("Acquisisci la foto da WebCam.")},
        {ui->btnSalvaFoto, QStringLiteral("Salva la foto su disco.")},
        {ui->chkSegnalata, QStringLiteral("Spunta questa casella per segnalare la ricetta.")},
    };
    const QList<QWidget*> background = {
        this, ui->panContainer, ui->shpContainer, ui->shpNuovo, ui->shpStampa, ui->shpAnteprima,
        ui->shpRecord, ui->shpRiepiloghi, ui->shpEsci, ui->shpSezione01, ui->shpSfondo00,
        ui->shpSfondo01, ui->shpSfondo02, ui->shpSfondo03, ui->shpFoto, ui->imgFoto, ui->bkgSegnalata,
    };
    // The memos, the flag icon, the status bar and the edits keep the line as it is.
    QList<QWidget*> keepers = {ui->txtIngredienti, ui->txtPreparazione, ui->icoSegnalata, ui->shpInfo,
                               ui->panInfo};
    // Every single-line edit in the bindings joins the keepers, so a field added to the table
    // needs no change here.
    for (const Binding& b : bindings(*ui))
        if (b.edit)
            keepers.append(b.edit);
    Behaviours::statusHints(ui->panInfo, hints, background, keepers);
    // The captions and the position are only painted on the background: the mouse over
    // them is over the background.
    for (QLabel* caption : ui->panContainer->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (caption->objectName().startsWith(QLatin1String("lbl")))
            caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Pairs for Behaviours::returnOrder, each an edit and the control after it. The chain runs
    // from name through calories into the ingredients memo, from description into the preparation
    // memo, and from price through notes back to name.
    Behaviours::returnOrder({
        {ui->txtNome, ui->txtPortata},
        {ui->txtPortata, ui->txtNazionalita},
        {ui->txtNazionalita, ui->txtDifficolta},
        {ui->txtDifficolta, ui->txtVino},
        {ui->txtVino, ui->txtTempo},
        {ui->txtTempo, ui->txtCalorie},
        {ui->txtCalorie, ui->txtIngredienti},
        {ui->txtDescrizione, ui->txtPreparazione},
        {ui->txtPrezzo, ui->txtFonte},
        {ui->txtFonte, ui->txtServizio},
        {ui->txtServizio, ui->txtNote},
        {ui->txtNote, ui->txtNome},
    });

    // Registers this window with SwitchedWindows; the destructor clears the registration only if
    // it still points here.
    SwitchedWindows::setRecipeArchive(this);
    FormCreate();
}

TfrmRicette::~TfrmRicette()
{
    if (SwitchedWindows::recipeArchive() == this)
        SwitchedWindows::setRecipeArchive(nullptr);
}

void TfrmRicette::FormCreate()
{
    Formats::applyProcessSettings();
    // Each edit takes as many characters as its field holds; so do the memos, which
    // would otherwise lose the rest at Salva without a word.
    for (const Binding& b : bindings(*ui)) {
        if (b.edit)
            b.edit->setMaxLength(RecipeRecord::capacity(b.field));
        else if (b.memo)
            MemoText::limit(b.memo, kMemoLimit);
    }
}

void TfrmRicette::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the program's own showing (the hand-over) starts a new card; the window coming
    // back from the task bar keeps its card.
    if (!event->spontaneous())
        FormShow();
}

void TfrmRicette::FormShow()
{
    subNuovoRecord();
}

void TfrmRicette::closeEvent(QCloseEvent* event)
{
    // The close is always accepted, and control passes to the start window, maximised.
    event->accept();
    SwitchedWindows::handOver(this, SwitchedWindows::startWindow(), SwitchedWindows::Maximised);
}

void TfrmRicette::cmdEsciClick()
{
    close();
}

void TfrmRicette::cmdNuovoClick()
{
    subNuovoRecord();
}

void TfrmRicette::showRecord(const QByteArray& record, qint64 position)
{
    // A record of the wrong size is ignored, and the card keeps what it showed.
    if (record.size() != RecipeRecord::kSize)
        return;
    const char* r = record.constData();
    // Every bound control is overwritten, the attachment labels included, so nothing of the
    // previous card remains.
    for (const Binding& b : bindings(*ui))
        setControlText(b, RecipeRecord::trimmedText(r, b.field));
    // When flag yields no value, the check box keeps its previous state.
    if (const std::optional<bool> flagged = RecipeRecord::flag(r))
        ui->chkSegnalata->setChecked(*flagged);
    ui->lblPosizione->setText(RecordPosition::toText(position));
    // The photo file is found by the position just shown.
    subApriFoto();
}

QByteArray TfrmRicette::cardRecord() const
{
    // Built from zeros: whatever follows a text's NUL in its slot is zero.
    QByteArray record = RecipeRecord::emptyRecord();
    for (const Binding& b : bindings(*ui))
        RecipeRecord::setText(record, b.field, controlText(b));
    RecipeRecord::setFlag(record, ui->chkSegnalata->isChecked());
    return record;
}

// Built fresh for each command. Its callbacks capture this window, so they read the controls at
// the moment ArchiveCard calls them.
ArchiveCard::Card TfrmRicette::card()
{
    ArchiveCard::Card c;
    c.window = this;
    c.fileName = QString::fromLatin1(RecipeRecord::kFileName);
    c.recordSize = RecipeRecord::kSize;
    c.lblPosizione = ui->lblPosizione;
    c.title = ui->txtNome;
    c.missingTitle = kMissingName;
    c.record = [this] { return cardRecord(); };
    c.show = [this](const QByteArray& record, qint64 position) { showRecord(record, position); };
    // The photo follows its record; a photo that could not be written is told after the
    // record's notice.
    c.afterWrite = []() -> std::optional<QString> {
        // subSalvaFoto names the file by lblPosizione as it reads at the time of this call.
        if (subSalvaFoto())
            return std::nullopt;
        return kPhotoNotSaved;
    };
    // A copy has neither the attachments nor the photo of its original.
    c.prepareDuplicate = [this] {
        clearAttachments(*ui);
        showPlaceholder(*ui);
    };
    return c;
}

void TfrmRicette::cmdPrimoClick() { ArchiveCard::navigate(card(), ArchiveNavigation::Command::First); }
void TfrmRicette::cmdIndietroClick() { ArchiveCard::navigate(card(), ArchiveNavigation::Command::Previous); }
void TfrmRicette::cmdAvantiClick() { ArchiveCard::navigate(card(), ArchiveNavigation::Command::Next); }
void TfrmRicette::cmdUltimoClick() { ArchiveCard::navigate(card(), ArchiveNavigation::Command::Last); }

void TfrmRicette::cmdSalvaClick()
{
    // ArchiveCard gets cardRecord for the record bytes and afterWrite for the photo.
    ArchiveCard::save(card());
}

void TfrmRicette::cmdDuplicaClick()
{
    ArchiveCard::duplicate(card());
}

void TfrmRicette::cmdTrovaClick()
{
    // Each sub-window lives only for its exec: it is created with this window as parent, run
    // modally, then deleted.
    auto* w = new TfrmTrovaRicette(this);
    w->ui->lblMemory->setText(QStringLiteral("ricette"));
    w->exec();
    delete w;
}

void TfrmRicette::cmdSegnalateClick()
{
    auto* w = new TfrmRicetteSegnalate(this);
    w->exec();
    delete w;
}

void TfrmRicette::cmdStampaClick()
{
    auto* w = new TfrmStampaRicette(this);
    w->exec();
    delete w;
}
void TfrmRicette::cmdWordClick()
{
    auto* w = new TfrmCreaRTF(this);
    // The RTF window's Stampa writes only under this tag.
    w->ui->lblMemory->setText(QStringLiteral("ricette"));
    w->exec();
    delete w;
}

void TfrmRicette::cmdEsportaClick()
{
    auto* w = new TfrmExpRicette(this);
    w->exec();
    delete w;
}

void TfrmRicette::cmdFileClick()
{
    auto* w = new TfrmAllegaCartella(this);
    // The attachments window's Applica writes back only under this tag.
    w->ui->lblMemory->setText(QStringLiteral("ricette"));
    const QList<std::pair<QLineEdit*, QLabel*>> fill = {
        {w->ui->txtFile01, ui->lblFile01}, {w->ui->txtDesc01, ui->lblDesc01},
        {w->ui->txtFile02, ui->lblFile02}, {w->ui->txtDesc02, ui->lblDesc02},
        {w->ui->txtFile03, ui->lblFile03}, {w->ui->txtDesc03, ui->lblDesc03},
    };
    // The edits start from the card's labels, trimmed and scrolled to their beginning. Annulla
    // therefore leaves the labels untouched, while Applica overwrites all six.
    for (const auto& [edit, label] : fill) {
        edit->setText(TextRules::trim(label->text()));
        edit->setCursorPosition(0);
    }
    w->exec();
    delete w;
}

// The photo commands change only the picture on the card; Salva writes it.
void TfrmRicette::btnCaricaFotoClick()
{
    const QString path = Seams::fileChooser().openFile(this, kPictureTitle, kPictureFilter);
    if (path.isEmpty())
        return;
    // A file that cannot be loaded leaves the card's photo as it was. The picture is
    // encoded anew at Salva, so a bitmap becomes a JPEG photo file.
    const Photo::Loaded loaded = Photo::load(path);
    if (!loaded.image.isNull())
        ui->imgFoto->setImage(loaded.image);
}

void TfrmRicette::btnSalvaFotoClick()
{
    // A copy that cannot be written is told and leaves the card as it is.
    Photo::saveCopy(this, ui->imgFoto->image());
}

void TfrmRicette::btnCancFotoClick()
{
    // At Salva the placeholder is encoded as a JPEG over the photo file; the file is not deleted.
    showPlaceholder(*ui);
}

void TfrmRicette::btnZoomFotoClick()
{
    auto* zoom = new TfrmZoom(this);
    zoom->ui->imgFoto->setImage(ui->imgFoto->image());
    // The geometry first, for desktops without a window manager that would maximise it.
    if (const QScreen* screen = this->screen())
        zoom->setGeometry(screen->availableGeometry());
    // When the window has no screen, only the maximised state is requested.
    zoom->setWindowState(zoom->windowState() | Qt::WindowMaximized);
    zoom->exec();
    delete zoom;
}

void TfrmRicette::btnAcquisisciFotoClick()
{
    auto* camera = new TfrmWebCam(this);
    // Each imported still replaces the picture without file bytes, so Salva encodes it; the
    // connection ends when the camera window is deleted.
    connect(camera, &TfrmWebCam::stillImported, this, [this](const QImage& still) { ui->imgFoto->setImage(still); });
    camera->exec();
    delete camera;
}

void TfrmRicette::cmdGuidaClick()
{
    showHelp(this, QStringLiteral("Applicazione Archivio Ricette."), HelpTexts::recipeArchive());
}

void subNuovoRecord()
{
    // Does nothing while the recipe window does not exist.
    if (!frmRicette)
        return;
    Ui::TfrmRicette& ui = *frmRicette->ui;
    // Clears every bound control, including the hidden attachment labels. It then resets the flag
    // and photo and clears the position, so the card has no record position and no photo file.
    for (const Binding& b : bindings(ui))
        setControlText(b, QString());
    ui.chkSegnalata->setChecked(false);
    showPlaceholder(ui);
    ui.lblPosizione->clear();
    // Focus goes to the name, the field Salva requires.
    ui.txtNome->setFocus();
}

QString photoPath()
{
    if (!frmRicette)
        return QString();
    // Example: a label reading " 12 " gives programFolder() followed by "12.jpg". A blank label
    // would give only ".jpg", so callers check the label first.
    return Seams::programFolder() + TextRules::trim(frmRicette->ui->lblPosizione->text()) + QStringLiteral(".jpg");
}

void subApriFoto()
{
    if (!frmRicette)
        return;
    Ui::TfrmRicette& ui = *frmRicette->ui;
    // A card without a position has no photo file, so the placeholder is shown without touching
    // the disk.
    const bool saved = !TextRules::isBlank(ui.lblPosizione->text());
    const Photo::Loaded photo = saved ? Photo::load(photoPath()) : Photo::Loaded{};
    if (photo.image.isNull() && saved && QFileInfo::exists(photoPath()))
        ui.imgFoto->setStandIn(ui.imgBianco->image()); // Salva leaves that file alone
    else if (photo.image.isNull())
        showPlaceholder(ui);
    else
        ui.imgFoto->setImage(photo.image, photo.bytes);
}

bool subSalvaFoto()
{
    // With no window or no position yet, the result is false, which card() turns into the photo
    // notice.
    if (!frmRicette || TextRules::isBlank(frmRicette->ui->lblPosizione->text()))
        return false;
    const PhotoView* foto = frmRicette->ui->imgFoto;
    // A photo file that could not be read may still be the user's photo: only a picture
    // the user gave the card replaces it.
    if (foto->isStandIn())
        return true;
    // An unchanged loaded photo is written back from its bytes; any other picture, the placeholder
    // included, is encoded as a JPEG.
    return Photo::save(photoPath(), foto->image(), foto->fileBytes());
}
