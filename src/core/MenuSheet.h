#pragma once
#include "ReportTemplate.h"

#include <array>

// The menu sheet: one A4 page with the title of a menu, its ten dishes, the cover charge,
// the allergen information and the footnotes inside a frame of vine ornaments.
namespace MenuSheet {

constexpr int kDishes = 10;

struct Dish {
    QString name;
    QString description;
    QString price;
};

// The texts of a menu card as the user typed them; the sheet trims them itself.
struct Card {
    QString title;
    QString cover;
    QString allergens;
    QString notes;
    std::array<Dish, kDishes> dishes;
};

// The sheet as designed, with its placeholder texts and its artwork.
Report::Template design();

// Puts the card's texts into the sheet's memos. A blank price or cover charge leaves its
// memo empty, without the euro sign.
void fill(Report::Template& sheet, const Card& card);

} // namespace MenuSheet
