#pragma once
#include "ui/ListWindow.h"

#include <memory>

namespace Ui { class TfrmTrovaMenu; }

// The menu search window: up to ten criteria over the menu archive, the menus found as
// list lines. Its opener writes the caller tag into lblMemory; under "menu" a double-click
// makes the menu the current card of the menu archive window.
class TfrmTrovaMenu : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmTrovaMenu(QWidget* parent = nullptr);
    ~TfrmTrovaMenu() override;

    std::unique_ptr<Ui::TfrmTrovaMenu> ui;

    // The menu load: the record at that position becomes the current card of the menu
    // archive window.
    static void menuLoad(const char* record, qint64 position);
};

extern TfrmTrovaMenu* frmTrovaMenu;
