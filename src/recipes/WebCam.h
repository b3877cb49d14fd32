#pragma once
#include <QDialog>
#include <QImage>
#include <memory>

namespace Ui { class TfrmWebCam; }
namespace Seams { class Camera; }

// The camera window: the default camera's live picture, a still taken from it, saved to a
// file or handed back to the opener, which puts it on the recipe card as its photo. The
// camera runs only between Accendi and Spegni, and never outlives the window.
class TfrmWebCam : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWebCam(QWidget* parent = nullptr);
    ~TfrmWebCam() override;

    std::unique_ptr<Ui::TfrmWebCam> ui;
    Seams::Camera* camCamera = nullptr;

public slots:
    void btnAccendiClick();
    void btnSpegniClick();
    void btnCatturaClick();
    void btnSalvaFotogrammaClick();
    void btnImportaFotoClick();
    // The newest frame of the running camera, on the user-interface thread.
    void Camera(const QImage& frame);
    void FormClose();

signals:
    // Importa foto acquisita: the still the camera gave, for the opener's card. Not raised
    // when no still of the camera was taken.
    void stillImported(const QImage& still);

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    bool m_frameShown = false;  // imgCamera holds a frame of the camera
    bool m_stillTaken = false;  // imgTarget holds a still of a camera frame
};

extern TfrmWebCam* frmWebCam;
