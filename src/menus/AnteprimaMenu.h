#pragma once
#include "menus/MenuSheetWindow.h"

#include <memory>

namespace Ui { class TfrmAnteprimaMenu; }

// The menu preview window: the current menu card shown as a menu sheet in the print
// preview, from which the user may print it; the window closes when the preview does.
class TfrmAnteprimaMenu : public MenuSheetWindow {
    Q_OBJECT
public:
    explicit TfrmAnteprimaMenu(QWidget* parent = nullptr);
    ~TfrmAnteprimaMenu() override;

    std::unique_ptr<Ui::TfrmAnteprimaMenu> ui;

protected:
    bool output(const Report::Template& sheet) override;
};

extern TfrmAnteprimaMenu* frmAnteprimaMenu;
