#pragma once
#include <QDialog>
#include <memory>

namespace Ui { class TfrmAllegaCartella; }
class QLineEdit;
class QPushButton;

// The attachments window: up to three files of any kind attached to the recipe card, each
// a path and a description. The files stay where they are; the card keeps their paths,
// and only Applica e chiudi hands the six values back to the card's hidden labels.
class TfrmAllegaCartella : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(QWidget* parent = nullptr);
    ~TfrmAllegaCartella() override;

    std::unique_ptr<Ui::TfrmAllegaCartella> ui;

    // Whether the recipe record can hold the path exactly as it is: the path is what opens
    // the file later, so a path that would be cut, re-coded or trimmed is refused.
    static bool recordCanHold(const QString& path);

public slots:
    void txtFile01Change();
    void txtFile02Change();
    void txtFile03Change();
    void btnSfoglia01Click();
    void btnSfoglia02Click();
    void btnSfoglia03Click();
    void imgCancella01Click();
    void imgCancella02Click();
    void imgCancella03Click();
    void btnApri01Click();
    void btnApri02Click();
    void btnApri03Click();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Slot {
        QLineEdit* path;
        QPushButton* open;
    };
    Slot slot(int n) const;
    void pathChanged(int n);
    void browse(int n);
    void openFile(int n);
};

extern TfrmAllegaCartella* frmAllegaCartella;
