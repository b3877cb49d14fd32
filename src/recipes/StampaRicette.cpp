#include "StampaRicette.h"
#include "ui_TfrmRicette.h"
#include "ui_TfrmStampaRicette.h"

#include "core/Artwork.h"
#include "core/Formats.h"
#include "core/RecipeCard.h"
#include "core/TextRules.h"
#include "recipes/Ricette.h"
#include "ui/Look.h"
#include "ui/ReportPrinting.h"

#include <QDateTime>
#include <QShowEvent>

TfrmStampaRicette* frmStampaRicette = nullptr;

namespace {

const QColor kCadetBlue(0x5F, 0x9E, 0xA0);
const QColor kSlateGrey(0x70, 0x80, 0x90);

// The edits of the recipe archive window whose texts the card prints, row by row.
QStringList cardValues()
{
    if (!frmRicette)
        return {};
    const Ui::TfrmRicette& r = *frmRicette->ui;
    QStringList values;
    for (const QLineEdit* edit : {r.txtNome, r.txtPortata, r.txtNazionalita, r.txtDifficolta, r.txtVino,
                                  r.txtTempo, r.txtCalorie, r.txtDescrizione, r.txtPrezzo, r.txtFonte,
                                  r.txtServizio, r.txtNote})
        values << edit->text();
    return values;
}

} // namespace

TfrmStampaRicette::TfrmStampaRicette(QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmStampaRicette>()),
      repScheda(RecipeCard::makeTemplate(false)),
      repFoto(RecipeCard::makeTemplate(true))
{
    ui->setupUi(this);
    Look::fixedWindow(this);
    Look::centreOnOwner(this);
    Look::verticalGradient(this, kCadetBlue, Qt::white);
    Look::centreContainer(this, ui->panContainer);
    ui->shpSfondo->setStyleSheet(Look::rectangleStyle(Qt::white));
    ui->shpScelta->setStyleSheet(Look::rectangleStyle(Qt::white));
    ui->shpSepara->setStyleSheet(Look::rectangleStyle(kSlateGrey));
    Look::noDefaultButtons(this);
    Look::escapeDoesNothing(this);

    QImage blank(230, 307, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ui->imgBianco->setImage(blank);
    ui->imgLogo->setImage(blank);

    // The folder is our vector artwork (82 x 68), so that it prints sharp at the
    // printer's resolution.
    const QByteArray art = Artwork::svg(QStringLiteral("cartella"));
    for (Report::Template* t : {&repScheda, &repFoto})
        t->picture(QStringLiteral("frxPictureView1")).svg = art;

    // The choice counts however it is made: a screen reader's action, like code, changes
    // it without a click.
    connect(ui->optUno, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            optUnoClick();
    });
    connect(ui->optDue, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            optDueClick();
    });
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmStampaRicette::btnAnnullaClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmStampaRicette::btnStampaClick);
    FormCreate();
}

TfrmStampaRicette::~TfrmStampaRicette() = default;

void TfrmStampaRicette::FormCreate()
{
    Formats::applyProcessSettings();
}

void TfrmStampaRicette::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmStampaRicette::FormShow()
{
    // The photo at its full size, so that it prints sharp.
    const QImage photo = frmRicette ? frmRicette->ui->imgFoto->image() : QImage();
    ui->imgLogo->setImage(photo.isNull() ? ui->imgBianco->image() : photo);
}

void TfrmStampaRicette::optUnoClick() { ui->lblMemory->setText(QStringLiteral("con")); }
void TfrmStampaRicette::optDueClick() { ui->lblMemory->setText(QStringLiteral("senza")); }
void TfrmStampaRicette::btnAnnullaClick() { close(); }

void TfrmStampaRicette::btnStampaClick()
{
    const QString mode = TextRules::trim(ui->lblMemory->text());
    Report::Template* report = mode == QLatin1String("con")     ? &repFoto
                             : mode == QLatin1String("senza") ? &repScheda
                                                                : nullptr;
    if (!report)
        return;
    report->setOrientation(QPageLayout::Portrait);
    if (report == &repFoto) {
        Report::Picture& foto = report->picture(QStringLiteral("imgFoto"));
        foto.image = ui->imgLogo->image();
        // The "no photo" picture the card shows is drawn from our vector artwork: printed
        // from it, not from its 366 x 274 pixels, it is as sharp as the paper allows.
        const bool placeholder = frmRicette && foto.image == frmRicette->ui->imgBianco->image();
        foto.svg = placeholder ? Artwork::svg(QStringLiteral("piatto")) : QByteArray();
    }
    // One moment for the stamp: a date and a time read apart could straddle midnight.
    RecipeCard::fill(*report, cardValues(), QDateTime::currentDateTime());
    // A failed print leaves the window open, so the user can try again.
    if (ReportPrinting::print(this, *report))
        close();
}
