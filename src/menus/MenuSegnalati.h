#pragma once
#include "ui/ListWindow.h"

#include <memory>

namespace Ui { class TfrmMenuSegnalati; }

// The flagged menus window: every menu flagged "Sì", listed when the window is shown; a
// double-click makes the menu the current card of the menu archive window.
class TfrmMenuSegnalati : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmMenuSegnalati(QWidget* parent = nullptr);
    ~TfrmMenuSegnalati() override;

    std::unique_ptr<Ui::TfrmMenuSegnalati> ui;
};

extern TfrmMenuSegnalati* frmMenuSegnalati;
