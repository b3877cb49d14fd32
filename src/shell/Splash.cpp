/*
 * A modal credits dialog, fixed and centred on its owner. Its link label shows the maker's web
 * site name. The constructor passes the label and its picture to wireLink, and lnkWebClick opens
 * the site through TMisc::Open.
 */
#include "Splash.h"
#include "ui_TfrmSplash.h"

#include "shell/Avvio.h"
#include "ui/Look.h"
#include "ui/OpenURL.h"
#include "ui/PictureButton.h"

TfrmSplash* frmSplash = nullptr;

TfrmSplash::TfrmSplash(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmSplash>())
{
    ui->setupUi(this);
    Look::fixedWindow(this);
    Look::centreOnOwner(this);
    Look::verticalGradient(this, Qt::white, QColor(0x35, 0x25, 0x25));
    Look::centreContainer(this, ui->panContainer);
    ui->lnkWeb->setText(QString::fromLatin1(Maker::kWebSiteName));
    ui->lnkWeb->adjustSize();
    Look::noDefaultButtons(this);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
    wireLink(this, ui->lnkWeb, ui->imgWeb);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::btnChiudiClick() { close(); }

void TfrmSplash::lnkWebClick()
{
    TMisc::Open(QString::fromLatin1(Maker::kWebSite));
}
