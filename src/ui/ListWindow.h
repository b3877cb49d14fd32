#pragma once
#include "core/ListSearch.h"
#include "core/ReportTemplate.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class ListWindowModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// What the four list windows share: the result panel with its sorted list, find in list,
// the list report and the double-click that loads the record of a line, and, in the two
// search windows, the criteria panel and its search. A window hands over its form's
// controls and its data (archive, criteria, report title, load action); the behaviour is
// written once, here.
class ListWindow : public QDialog {
    Q_OBJECT
public:
    // The controls of the window's form; those of the criteria panel stay null in a window
    // without one.
    struct Controls {
        QWidget* panContainer = nullptr;
        QLineEdit* txtTrova = nullptr;
        QPushButton* btnTrova = nullptr;
        QListView* lstRecords = nullptr;
        QPushButton* btnChiudi = nullptr;
        QPushButton* btnStampa = nullptr;
        QLabel* lblTrovate = nullptr;

        QWidget* panAvvio = nullptr;
        QLabel* lblConta = nullptr;
        QLabel* lblAttendere = nullptr;
        QPushButton* btnAnnulla = nullptr;
        QPushButton* btnCerca = nullptr;
        struct Criterion {
            QLineEdit* edit;
            QWidget* focusFrame;
            int field; // of the archive's record
        };
        QList<Criterion> criteria; // in Return-key order; the last one leads back to the first

        // The result panel's controls, which every list window's form names alike.
        template <typename Form>
        static Controls resultPanel(Form& ui)
        {
            Controls c;
            c.panContainer = ui.panContainer;
            c.txtTrova = ui.txtTrova;
            c.btnTrova = ui.btnTrova;
            c.lstRecords = ui.lstRecords;
            c.btnChiudi = ui.btnChiudi;
            c.btnStampa = ui.btnStampa;
            return c;
        }
        // The result panel with its count label and the criteria panel's controls, which
        // both search windows' forms name alike; the criteria themselves are the window's.
        template <typename Form>
        static Controls searchPanels(Form& ui)
        {
            Controls c = resultPanel(ui);
            c.lblTrovate = ui.lblTrovate;
            c.panAvvio = ui.panAvvio;
            c.lblConta = ui.lblConta;
            c.lblAttendere = ui.lblAttendere;
            c.btnAnnulla = ui.btnAnnulla;
            c.btnCerca = ui.btnCerca;
            return c;
        }
    };

    // What differs from one list window to another.
    struct Data {
        const ListSearch::Archive* archive = nullptr;
        QString reportTitle;
        ListSearch::LastFindText* lastFind = nullptr; // of the window's class
        ListSearch::LoadAction load; // runs on the record of the line double-clicked
    };

    ~ListWindow() override;

    // The lines of the list in list order, and the selected line's index (-1: none).
    QStringList lines() const;
    int selectedIndex() const;

public slots:
    void FormShow();
    void FormClose();
    void btnChiudiClick();
    void btnAnnullaClick();
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();
    void btnCercaMouseDown();
    void btnCercaClick();

protected:
    explicit ListWindow(QWidget* parent);
    // Called by the window once its form is set up.
    void setUpList(const Controls& controls, Data data);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasCriteria() const { return m_c.panAvvio != nullptr; }
    QString archivePath() const;
    void showLines(ListSearch::Lines lines, bool complete);
    void fillFlaggedList();

    Controls m_c;
    Data m_d;
    ListWindowModel* m_model = nullptr;
    QSize m_rowSize; // of every line of a complete list
    Report::Template m_report;
};
