#pragma once
#include "ui/ExportWindow.h"

#include <memory>

namespace Ui { class TfrmExpMenu; }

// The menu export window: every menu of the archive in a grid, exported on request as
// "Menu.xls" in the program folder.
class TfrmExpMenu : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpMenu(QWidget* parent = nullptr);
    ~TfrmExpMenu() override;

    std::unique_ptr<Ui::TfrmExpMenu> ui;

    static QString helpText();
};

extern TfrmExpMenu* frmExpMenu;
