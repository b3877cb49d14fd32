#pragma once
#include <QDialog>

#include <memory>

namespace Ui { class TfrmCreaRTF; }

// The RTF export window: writes the current card of the recipe archive window, as it
// stands on the screen (unsaved edits included), into "Scheda_Ricetta.rtf" in the
// program folder, offers to open it, then closes.
class TfrmCreaRTF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCreaRTF(QWidget* parent = nullptr);
    ~TfrmCreaRTF() override;

    std::unique_ptr<Ui::TfrmCreaRTF> ui;

public slots:
    void btnAnnullaClick();
    void btnStampaClick();
};

extern TfrmCreaRTF* frmCreaRTF;

// Asks, writes the document from the controls of frmRicette, tells the outcome and
// offers to open the document; its boxes sit over `owner`. The earlier document stays
// whole when the new one cannot be written.
void subRicetta(QWidget* owner);
