/*
 * A modal information dialog with a mail contact link. The constructor puts the maker's mail
 * address into the link label and passes the label and its picture to wireLink. lnkWebClick starts
 * a mail through TMisc::Open.
 */
#include "Info.h"
#include "ui_TfrmInfo.h"

#include "shell/Avvio.h"
#include "ui/Look.h"
#include "ui/OpenURL.h"
#include "ui/PictureButton.h"

TfrmInfo* frmInfo = nullptr;

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmInfo>())
{
    ui->setupUi(this);
    Look::fixedWindow(this);
    Look::verticalGradient(this, Qt::black, Qt::white);
    ui->shpSfondo->setStyleSheet(Look::rectangleStyle(Qt::white));
    ui->lnkWeb->setText(QString::fromLatin1(Maker::kMail));
    ui->lnkWeb->adjustSize();
    Look::noDefaultButtons(this);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
    wireLink(this, ui->lnkWeb, ui->imgEmail);
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::showEvent(QShowEvent* event)
{
    // Centred before the base show, so the dialog first appears at its final place.
    Look::centreOnScreen(this);
    QDialog::showEvent(event);
}

void TfrmInfo::btnChiudiClick() { close(); }

void TfrmInfo::lnkWebClick()
{
    const QString link = QStringLiteral("mailto:") + QString::fromLatin1(Maker::kMail)
        + QStringLiteral("?subject=") + QStringLiteral("Software Saporello 3.0")
        + QStringLiteral("&body=")
        + QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:");
    // The mailto link, carrying a subject and a body, is passed to TMisc::Open wrapped in double
    // quotes.
    TMisc::Open(QLatin1Char('"') + link + QLatin1Char('"'));
}
