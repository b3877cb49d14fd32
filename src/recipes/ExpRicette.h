#pragma once
#include "ui/ExportWindow.h"

#include <memory>

namespace Ui { class TfrmExpRicette; }

// The recipe export window: every recipe of the archive in a grid, exported on request as
// "Ricettario.xls" in the program folder.
class TfrmExpRicette : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpRicette(QWidget* parent = nullptr);
    ~TfrmExpRicette() override;

    std::unique_ptr<Ui::TfrmExpRicette> ui;

    static QString helpText();
};

extern TfrmExpRicette* frmExpRicette;
