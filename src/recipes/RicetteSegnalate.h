#pragma once
#include "ui/ListWindow.h"

#include <memory>

namespace Ui { class TfrmRicetteSegnalate; }

// The flagged recipes window: every recipe flagged "Sì", listed when the window is shown; a
// double-click makes the recipe the current card of the recipe archive window.
class TfrmRicetteSegnalate : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmRicetteSegnalate(QWidget* parent = nullptr);
    ~TfrmRicetteSegnalate() override;

    std::unique_ptr<Ui::TfrmRicetteSegnalate> ui;
};

extern TfrmRicetteSegnalate* frmRicetteSegnalate;
