/*
 * Builds the help viewer and opens it. The constructor sets the window's look and connects Chiudi
 * and the guide link. showHelp creates a viewer owned by the opener, fills the title and text
 * through its public form, runs it modally and then deletes it. The frmGuida pointer starts out
 * null, and nothing here assigns it.
 */
#include "Guida.h"
#include "ui_TfrmGuida.h"

#include "ui/Look.h"
#include "ui/OpenURL.h"
#include "ui/PictureButton.h"
#include "ui/Seams.h"

TfrmGuida* frmGuida = nullptr;

TfrmGuida::TfrmGuida(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmGuida>())
{
    ui->setupUi(this);
    Look::fixedWindow(this);
    Look::verticalGradient(this, Qt::white, QColor(0xBF, 0xD8, 0xEF));
    Look::centreContainer(this, ui->panContainer);
    ui->shpSfondo->setStyleSheet(Look::rectangleStyle(Qt::white));
    Look::setTextColour(ui->lblTitolo, QColor(0xDC, 0x14, 0x3C));
    ui->lnkWeb->adjustSize();
    Look::noDefaultButtons(this);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
    wireLink(this, ui->lnkWeb, ui->imgPDF);
}

TfrmGuida::~TfrmGuida() = default;

void TfrmGuida::showEvent(QShowEvent* event)
{
    // Sized before centring, so the window is centred at its final size.
    setFixedSize(670, 572);
    Look::centreOnScreen(this);
    QDialog::showEvent(event);
    // Chiudi comes first in the tab order: Space or Return closes the viewer at once.
    ui->btnChiudi->setFocus(Qt::OtherFocusReason);
}

void TfrmGuida::btnChiudiClick()
{
    close();
}

void TfrmGuida::lnkWebClick()
{
    TMisc::Open(QLatin1Char('"') + Seams::programFolder() + QStringLiteral("Guida.pdf") + QLatin1Char('"'));
}

void showHelp(QWidget* owner, const QString& title, const QString& text)
{
    auto* guida = new TfrmGuida(owner);
    guida->ui->lblTitolo->setText(title);
    guida->ui->txtGuida->setPlainText(text);
    // exec blocks until the viewer closes; deleting it afterwards keeps closed viewers from piling
    // up under the owner.
    guida->exec();
    delete guida;
}
