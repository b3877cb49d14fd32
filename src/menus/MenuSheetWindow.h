#pragma once
#include "core/ReportTemplate.h"

#include <QDialog>

class QPushButton;
class QWidget;

// What the menu print window and the menu preview window share: the menu sheet, filled
// from the card of the menu archive window as it stands, unsaved changes included, and
// their two buttons. They differ in their texts and in what becomes of the sheet.
class MenuSheetWindow : public QDialog {
    Q_OBJECT
public:
    Report::Template repDocumento;

public slots:
    void btnAnnullaClick();
    void btnStampaClick();

protected:
    explicit MenuSheetWindow(QWidget* parent);
    // After setupUi: the look and the buttons of the window's own form.
    void setUp(QWidget* sfondo, QWidget* separa, QPushButton* annulla, QPushButton* stampa);
    // The last step: the print dialog and the printer, or the preview. False when it
    // failed (the user has been told).
    virtual bool output(const Report::Template& sheet) = 0;


private:
    void FormCreate();
};
