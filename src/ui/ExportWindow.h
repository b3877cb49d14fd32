#pragma once
#include "core/Spreadsheet.h"

#include <QDialog>
#include <QTableView>

#include <memory>

class QLabel;
class PictureButton;
class SpreadsheetModel;

// The grid of an export window. Clicking a command picture takes no focus from a cell
// being edited, so the export first commits that cell itself.
class SheetView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Puts the text of the cell being edited, if any, into the model and closes its editor.
    void commitOpenEditor();
};

// What the recipe and menu export windows share: the grid of the whole archive with its
// editable cells, the export to the spreadsheet file, help and the status hints. A window
// hands over its form's controls and its sheet, help title and help text.
class ExportWindow : public QDialog {
    Q_OBJECT
public:
    // The controls of the window's form, which both forms name alike.
    struct Controls {
        QWidget* panContainer = nullptr;
        QWidget* shpSfondo = nullptr;
        QLabel* imgLogo = nullptr;
        QLabel* icoHand = nullptr;
        PictureButton* cmdEsporta = nullptr;
        PictureButton* cmdGuida = nullptr;
        PictureButton* cmdEsci = nullptr;
        SheetView* grdRecords = nullptr;
        QWidget* shpInfo = nullptr;
        QLabel* panInfo = nullptr;

        template <typename Form>
        static Controls of(Form& ui)
        {
            return {ui.panContainer, ui.shpSfondo, ui.imgLogo, ui.icoHand, ui.cmdEsporta,
                    ui.cmdGuida,     ui.cmdEsci,   ui.grdRecords, ui.shpInfo, ui.panInfo};
        }
    };

    // What else differs from one export window to the other.
    struct Data {
        QString helpTitle;
        QString helpText;
    };

    ~ExportWindow() override;

    SpreadsheetModel* model() const { return m_model; }
    QString exportPath() const;

public slots:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    // The archive is read when the window is first shown; the start-up instance, never
    // shown, reads nothing.
    ExportWindow(QWidget* parent, const Spreadsheet::Sheet& sheet);
    // The help text of an export window: its own first paragraph, then what both windows
    // say about the export command and the file it makes.
    static QString helpText(const QString& firstParagraph);
    // Called by the window once its form is set up.
    void setUpExport(const Controls& controls, Data data);

    void showEvent(QShowEvent* event) override;

private:
    QString archivePath() const;

    const Spreadsheet::Sheet& m_sheet;
    Controls m_c;
    Data m_d;
    SpreadsheetModel* m_model = nullptr;
    bool m_loaded = false;
};
