#pragma once
#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <memory>

namespace Ui { class TfrmRicette; }
namespace ArchiveCard { struct Card; }

// The recipe archive window: one recipe card at a time, created, browsed, duplicated and
// saved in the recipe archive; it leads to the recipe child windows. The card lives only
// in the window's controls; a card with an empty lblPosizione is new and has no record.
class TfrmRicette : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRicette(QWidget* parent = nullptr);
    ~TfrmRicette() override;

    std::unique_ptr<Ui::TfrmRicette> ui;

    // Makes a recipe record the current card: every field trimmed into its control, the
    // flag (a text other than "Sì" or "No" leaves the tick as it is), the attachment
    // labels, the position, then the photo of that position. A buffer that is not a whole
    // recipe record changes nothing.
    void showRecord(const QByteArray& record, qint64 position);

public slots:
    void FormShow();
    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdDuplicaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdTrovaClick();
    void cmdSegnalateClick();
    void cmdStampaClick();
    void cmdWordClick();
    void cmdEsportaClick();
    void cmdFileClick();
    void cmdEsciClick();
    void cmdGuidaClick();
    void btnCaricaFotoClick();
    void btnSalvaFotoClick();
    void btnCancFotoClick();
    void btnZoomFotoClick();
    void btnAcquisisciFotoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // FormClose

private:
    void FormCreate();
    ArchiveCard::Card card(); // the card as the shared card commands see it
    QByteArray cardRecord() const;
};

extern TfrmRicette* frmRicette;

// These work on frmRicette, whichever window calls them.
// Empties the card for a new recipe and gives the focus to the name.
void subNuovoRecord();
// Shows the photo file of the card's position, or the placeholder when there is none
// that can be read.
void subApriFoto();
// Writes the card's photo as the photo file of the card's position; false when it could
// not be written (the card keeps its photo).
bool subSalvaFoto();
// The photo file of the card: program folder, trimmed position, ".jpg".
QString photoPath();
