#pragma once
#include <QWidget>
#include <memory>

namespace Ui { class TfrmAvvio; }

// The start window: the hub after a correct password, leading to the two archives.
class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget* parent = nullptr);
    ~TfrmAvvio() override;

    std::unique_ptr<Ui::TfrmAvvio> ui;

public slots:
    void imgRicetteClick();
    void imgMenuClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();

protected:
    void closeEvent(QCloseEvent* event) override; // FormClose

private:
    void FormCreate();
};

extern TfrmAvvio* frmAvvio;

// The maker's addresses.
namespace Maker {
inline const char* const kWebSite = "https://www.saporello.example";
inline const char* const kWebSiteName = "www.saporello.example";
inline const char* const kMail = "info@saporello.example";
} // namespace Maker
