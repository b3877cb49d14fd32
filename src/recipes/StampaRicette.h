#pragma once
#include "core/ReportTemplate.h"

#include <QDialog>

#include <memory>

namespace Ui { class TfrmStampaRicette; }

// The recipe card print window: prints the current card of the recipe archive window as
// it stands on the screen (unsaved edits included), with or without its photo, then
// closes. The photo is the one the archive window showed when this window was shown.
class TfrmStampaRicette : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStampaRicette(QWidget* parent = nullptr);
    ~TfrmStampaRicette() override;

    std::unique_ptr<Ui::TfrmStampaRicette> ui;
    // The two layouts of the card: without the photo and with it.
    Report::Template repScheda;
    Report::Template repFoto;

public slots:
    void FormShow();
    void optUnoClick();
    void optDueClick();
    void btnAnnullaClick();
    void btnStampaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
};

extern TfrmStampaRicette* frmStampaRicette;
