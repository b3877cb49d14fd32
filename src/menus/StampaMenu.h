#pragma once
#include "menus/MenuSheetWindow.h"

#include <memory>

namespace Ui { class TfrmStampaMenu; }

// The menu print window: the current menu card printed as a menu sheet through the print
// dialog; the window closes afterwards, whether the user printed or cancelled.
class TfrmStampaMenu : public MenuSheetWindow {
    Q_OBJECT
public:
    explicit TfrmStampaMenu(QWidget* parent = nullptr);
    ~TfrmStampaMenu() override;

    std::unique_ptr<Ui::TfrmStampaMenu> ui;

protected:
    bool output(const Report::Template& sheet) override;
};

extern TfrmStampaMenu* frmStampaMenu;
