/*
 * The start window reached after login. Its constructor wires each picture button to a slot and
 * registers itself with SwitchedWindows as the start window. The recipe and menu slots hand the
 * screen to an archive window, maximised. Info and credits run as modal dialogs, and closing the
 * window or Esci ends the program through App::terminate.
 */
#include "Avvio.h"
#include "ui_TfrmAvvio.h"

#include "core/Formats.h"
#include "core/HelpTexts.h"
#include "shell/App.h"
#include "shell/Info.h"
#include "shell/Splash.h"
#include "ui/Guida.h"
#include "ui/Look.h"
#include "ui/OpenURL.h"
#include "ui/SwitchedWindows.h"

#include <QCloseEvent>

TfrmAvvio* frmAvvio = nullptr;

TfrmAvvio::TfrmAvvio(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfrmAvvio>())
{
    ui->setupUi(this);
    Look::verticalGradient(this, QColor(0x67, 0x92, 0xB7), Qt::white);
    Look::centreContainer(this, ui->panContainer);
    ui->shpSfondo->setStyleSheet(Look::rectangleStyle(Qt::white));

    // A picture and its button share one slot, so either opens the recipe archive; the menu pair
    // below works the same way.
    connect(ui->imgRicette, &PictureButton::clicked, this, &TfrmAvvio::imgRicetteClick);
    connect(ui->btnRicette, &PictureButton::clicked, this, &TfrmAvvio::imgRicetteClick);
    connect(ui->imgMenu, &PictureButton::clicked, this, &TfrmAvvio::imgMenuClick);
    connect(ui->btnMenu, &PictureButton::clicked, this, &TfrmAvvio::imgMenuClick);
    connect(ui->imgGuida, &PictureButton::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(ui->imgInfo, &PictureButton::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(ui->imgCopyright, &PictureButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(ui->imgSito, &PictureButton::clicked, this, &TfrmAvvio::imgSitoClick);
    connect(ui->imgEsci, &PictureButton::clicked, this, &TfrmAvvio::imgEsciClick);
    SwitchedWindows::setStartWindow(this);
    FormCreate();
}

TfrmAvvio::~TfrmAvvio() = default;

void TfrmAvvio::FormCreate()
{
    Formats::applyProcessSettings();
}

// Any close of the start window, the window manager's included, is accepted and then ends the
// event loop rather than only hiding the window.
void TfrmAvvio::closeEvent(QCloseEvent* event)
{
    event->accept();
    App::terminate();
}

void TfrmAvvio::imgEsciClick()
{
    App::terminate();
}

void TfrmAvvio::imgRicetteClick()
{
    SwitchedWindows::handOver(this, SwitchedWindows::recipeArchive(), SwitchedWindows::Maximised);
}

void TfrmAvvio::imgMenuClick()
{
    SwitchedWindows::handOver(this, SwitchedWindows::menuArchive(), SwitchedWindows::Maximised);
}

void TfrmAvvio::imgGuidaClick()
{
    showHelp(this, QStringLiteral("Uno sguardo a Saporello 3.0."), HelpTexts::general());
}

void TfrmAvvio::imgInfoClick()
{
    // Each click makes a fresh dialog parented to this window and deletes it once exec returns, so
    // nothing of it survives between clicks.
    auto* info = new TfrmInfo(this);
    info->exec();
    delete info;
}

void TfrmAvvio::imgCopyrightClick()
{
    auto* splash = new TfrmSplash(this);
    splash->exec();
    delete splash;
}

void TfrmAvvio::imgSitoClick()
{
    TMisc::Open(QString::fromLatin1(Maker::kWebSite));
}
