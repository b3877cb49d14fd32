#pragma once
#include "ui/ListWindow.h"

#include <functional>
#include <memory>

namespace Ui { class TfrmTrovaRicette; }

// The recipe search window: up to ten criteria over the recipe archive, the recipes found
// as list lines. Its opener writes the caller tag into lblMemory: under "ricette" a
// double-click makes the recipe the current card of the recipe archive window; under
// "menu_01" to "menu_10" it copies the recipe's name, description and price into that
// dish row of the menu archive window.
class TfrmTrovaRicette : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmTrovaRicette(QWidget* parent = nullptr);
    ~TfrmTrovaRicette() override;

    std::unique_ptr<Ui::TfrmTrovaRicette> ui;

    // The dish import into dish row 1 to 10, with the recipe's trimmed name, description
    // for menus and price. The menu archive window installs it; until then a double-click
    // under a dish row's caller tag loads nothing.
    using DishImport = std::function<void(int row, const QString& nome, const QString& descrizione,
                                          const QString& prezzo)>;
    static void setDishImport(DishImport import);

    // The recipe load: the record at that position becomes the current card of the recipe
    // archive window, with its photo.
    static void recipeLoad(const char* record, qint64 position);

private:
    void loadByCallerTag(const char* record, qint64 position);
};

extern TfrmTrovaRicette* frmTrovaRicette;
