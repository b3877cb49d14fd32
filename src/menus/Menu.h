#pragma once
#include <QByteArray>
#include <QList>
#include <QWidget>

#include <memory>

class PictureButton;
class QLineEdit;
namespace Ui { class TfrmMenu; }
namespace ArchiveCard { struct Card; }

// The menu archive window: one menu card at a time (title, season, cover charge, warnings,
// ten dish rows, allergens, footnotes and the flag), created, browsed, duplicated and
// saved in the menu archive; it leads to the menu child windows and takes dishes from the
// recipe archive. The card lives only in the window's controls; a card with an empty
// lblPosizione is new and has no record.
class TfrmMenu : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMenu(QWidget* parent = nullptr);
    ~TfrmMenu() override;

    std::unique_ptr<Ui::TfrmMenu> ui;

    // The three edits and the import button of one dish row.
    struct DishRow {
        QLineEdit* nome;
        QLineEdit* descrizione;
        QLineEdit* prezzo;
        PictureButton* importa;
    };
    // Dish rows 1 to 10 of a menu form, top to bottom.
    static QList<DishRow> dishRows(const Ui::TfrmMenu& ui);

    // Makes a menu record the current card: the 36 texts trimmed into their edits, the flag
    // (a text other than "Sì" or "No" leaves the tick as it is) and the position. A buffer
    // that is not a whole menu record changes nothing.
    void showRecord(const QByteArray& record, qint64 position);

    // The dish import: the three edits of dish row 1 to 10 get the recipe's texts; nothing
    // else on the card changes.
    void importDish(int row, const QString& nome, const QString& descrizione, const QString& prezzo);

    // Empties the card of frmMenu for a new menu and gives the focus to the title.
    static void subNuovoRecord();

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
    void cmdSegnalatiClick();
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void cmdEsportaClick();
    void cmdEsciClick();
    void cmdGuidaClick();
    // The dish import into dish row 01 to 10: the recipe search window with that row's
    // caller tag.
    void impPietanza01Click() { impPietanzaClick(1); }
    void impPietanza02Click() { impPietanzaClick(2); }
    void impPietanza03Click() { impPietanzaClick(3); }
    void impPietanza04Click() { impPietanzaClick(4); }
    void impPietanza05Click() { impPietanzaClick(5); }
    void impPietanza06Click() { impPietanzaClick(6); }
    void impPietanza07Click() { impPietanzaClick(7); }
    void impPietanza08Click() { impPietanzaClick(8); }
    void impPietanza09Click() { impPietanzaClick(9); }
    void impPietanza10Click() { impPietanzaClick(10); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // FormClose

private:
    void FormCreate();
    void impPietanzaClick(int row);
    QByteArray cardRecord() const;
    ArchiveCard::Card card(); // the card as the shared card commands see it
};

extern TfrmMenu* frmMenu;
