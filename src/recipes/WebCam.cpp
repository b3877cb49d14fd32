#include "WebCam.h"
#include "ui_TfrmWebCam.h"

#include "recipes/Photo.h"
#include "ui/Look.h"
#include "ui/Seams.h"

#include <QCloseEvent>

TfrmWebCam* frmWebCam = nullptr;

TfrmWebCam::TfrmWebCam(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmWebCam>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setFixedSize(size());
    Look::centreOnOwner(this);
    Look::verticalGradient(this, QColor(0x4F, 0x73, 0x97), Qt::white);
    Look::noDefaultButtons(this);
    for (QFrame* panel : {ui->panCamera, ui->panTarget})
        panel->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: #F4F4F4; border: 1px solid #A0A0A0;"
                                            " border-radius: 3px; }")
                                 .arg(panel->objectName()));

    ui->imgBianco->setImage(Photo::artwork(QStringLiteral("webcam")));
    ui->imgCamera->setImage(ui->imgBianco->image());
    ui->imgTarget->setImage(Photo::artwork(QStringLiteral("fotocamera")));

    camCamera = Seams::createCamera(this);
    connect(camCamera, &Seams::Camera::frameReady, this, &TfrmWebCam::Camera);

    connect(ui->btnAccendi, &QPushButton::clicked, this, &TfrmWebCam::btnAccendiClick);
    connect(ui->btnSpegni, &QPushButton::clicked, this, &TfrmWebCam::btnSpegniClick);
    connect(ui->btnCattura, &QPushButton::clicked, this, &TfrmWebCam::btnCatturaClick);
    connect(ui->btnSalvaFotogramma, &QPushButton::clicked, this, &TfrmWebCam::btnSalvaFotogrammaClick);
    connect(ui->btnImportaFoto, &QPushButton::clicked, this, &TfrmWebCam::btnImportaFotoClick);
}

TfrmWebCam::~TfrmWebCam()
{
    FormClose();
}

void TfrmWebCam::btnAccendiClick()
{
    // With no camera, or one that fails to start, nothing happens and no frame comes.
    camCamera->setActive(true);
}

void TfrmWebCam::btnSpegniClick()
{
    camCamera->setActive(false); // imgCamera keeps the last frame it showed
}

void TfrmWebCam::Camera(const QImage& frame)
{
    // A frame handed over after the camera was switched off is not shown.
    if (!camCamera->isActive() || frame.isNull())
        return;
    ui->imgCamera->setImage(frame);
    m_frameShown = true;
}

void TfrmWebCam::btnCatturaClick()
{
    ui->imgTarget->setImage(ui->imgCamera->image());
    m_stillTaken = m_frameShown;
}

void TfrmWebCam::btnSalvaFotogrammaClick()
{
    // A still that cannot be written is told and stays in imgTarget.
    Photo::saveCopy(this, ui->imgTarget->image());
}

void TfrmWebCam::btnImportaFotoClick()
{
    camCamera->setActive(false);
    // Only a still of the camera reaches the card: the window's own pictures never
    // replace the card's photo.
    if (m_stillTaken)
        emit stillImported(ui->imgTarget->image());
    accept();
}

void TfrmWebCam::FormClose()
{
    if (camCamera)
        camCamera->setActive(false);
}

void TfrmWebCam::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TfrmWebCam::done(int result)
{
    // Esc and accept() end the dialog without a close event.
    FormClose();
    QDialog::done(result);
}
