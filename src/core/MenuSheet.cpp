#include "MenuSheet.h"

#include "Artwork.h"
#include "TextRules.h"

namespace MenuSheet {
namespace {

// Where the stems of the corner pieces end, in millimetres of the printable area: the
// left corners' along the top and bottom edges, the right corners' there, and all four
// down or up the sides.
constexpr qreal kVineLeft = 30;
constexpr qreal kVineRight = 175;
constexpr qreal kVineTop = 55;
constexpr qreal kVineBottom = 219;

// Where each dish row begins, in millimetres from the top of the printable area.
constexpr qreal kRowTop[kDishes] = {39, 60, 80, 100, 120, 140, 160, 180, 200, 220};

QString number(int row) { return QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0')); }

Report::Memo memo(const QString& name, QRectF geometry, qreal points, Qt::Alignment horizontal,
                  const QString& placeholder)
{
    Report::Memo m;
    m.name = name;
    m.geometry = geometry;
    m.text = placeholder;
    m.font = {QStringLiteral("Times New Roman"), points};
    m.alignment = horizontal | Qt::AlignTop;
    m.tags = true;
    // The text keeps 2 report units from the sides and 1 from the top.
    m.gap = QMarginsF(Report::fromUnits(2), Report::fromUnits(1), Report::fromUnits(2), 0);
    return m;
}

Report::Picture picture(const QString& name, QRectF geometry, const QString& art)
{
    Report::Picture p;
    p.name = name;
    p.geometry = geometry;
    p.centred = false;
    // The ornaments are vectors from the program's artwork, so that they print sharp.
    p.svg = Artwork::svg(art);
    return p;
}

} // namespace

Report::Template design()
{
    Report::Template t;
    t.name = QStringLiteral("Scheda Menu");
    t.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    QList<Report::Object>& o = t.pageObjects;

    // The frame: four corners, then three pieces along each edge.
    o << picture(QStringLiteral("imgAngolo01"), {0, 0, 30, 55}, QStringLiteral("menu_angolo_alto_sinistra"))
      << picture(QStringLiteral("Picture1"), {160, 0, 30, 55}, QStringLiteral("menu_angolo_alto_destra"))
      << picture(QStringLiteral("Picture2"), {0, 219, 30, 55}, QStringLiteral("menu_angolo_basso_sinistra"))
      << picture(QStringLiteral("Picture3"), {160, 219, 30, 55}, QStringLiteral("menu_angolo_basso_destra"));
    // The three pieces of each edge fill the stretch between the corners' stems end to end,
    // each holding whole turns of the twined stems, so that the vine runs on without a join
    // (pieces laid over each other would double its leaves).
    const qreal across = (kVineRight - kVineLeft) / 3, down = (kVineBottom - kVineTop) / 3;
    for (int k = 0; k < 3; ++k)
        o << picture(QStringLiteral("Picture%1").arg(4 + k), {kVineLeft + k * across, 0, across, 12},
                     QStringLiteral("menu_bordo_alto"));
    for (int k = 0; k < 3; ++k)
        o << picture(QStringLiteral("Picture%1").arg(7 + k), {kVineLeft + k * across, 262, across, 12},
                     QStringLiteral("menu_bordo_basso"));
    for (int k = 0; k < 3; ++k)
        o << picture(QStringLiteral("Picture%1").arg(10 + k), {0, kVineTop + k * down, 12, down},
                     QStringLiteral("menu_bordo_sinistro"));
    for (int k = 0; k < 3; ++k)
        o << picture(QStringLiteral("Picture%1").arg(13 + k), {178, kVineTop + k * down, 12, down},
                     QStringLiteral("menu_bordo_destro"));

    for (int row = 0; row < kDishes; ++row) {
        const qreal top = kRowTop[row];
        const qreal indent = row == 5 ? 1 : 0; // the sixth row stands 1 mm further right
        const QString n = number(row);
        o << memo(QStringLiteral("txtNome") + n, {16 + indent, top, 122.8, 6.2}, 14, Qt::AlignLeft,
                  QStringLiteral("Nome pietanza"))
          << memo(QStringLiteral("txtDescrizione") + n, {16 + indent, top + 6, 156.8, row == 9 ? 5.2 : 4.2}, 10,
                  Qt::AlignLeft, QStringLiteral("Descrizione pietanza"))
          << memo(QStringLiteral("txtPrezzo") + n, {140 + indent, top, 32.8, 6.2}, 14, Qt::AlignRight,
                  QStringLiteral("€ 0,00 "));
        if (row < kDishes - 1)
            o << picture(QStringLiteral("Picture%1").arg(16 + row), {76.4, top + 13, 37, 6},
                         QStringLiteral("menu_separatore"));
    }

    o << picture(QStringLiteral("Picture25"), {30, 24, 129, 8}, QStringLiteral("menu_filetto"))
      << memo(QStringLiteral("txtTitolo"), {12, 17, 165.8, 10.2}, 20, Qt::AlignHCenter, QStringLiteral("TITOLO MENU"))
      << picture(QStringLiteral("Picture26"), {30, 245, 129, 8}, QStringLiteral("menu_filetto"))
      << memo(QStringLiteral("txtCoperto"), {62, 244, 64.6, 5.2}, 10, Qt::AlignHCenter,
              QStringLiteral("Coperto:  € 0,00"))
      << memo(QStringLiteral("txtAllergeni"), {12, 252, 164, 4.2}, 8, Qt::AlignHCenter,
              QStringLiteral("Indicazioni su allergeni"))
      << memo(QStringLiteral("txtNote"), {12, 256.4, 164, 4.2}, 8, Qt::AlignHCenter,
              QStringLiteral("Note a piè pagina"));
    return t;
}

void fill(Report::Template& sheet, const Card& card)
{
    using TextRules::isBlank;
    using TextRules::trim;
    sheet.setOrientation(QPageLayout::Portrait);
    sheet.memo(QStringLiteral("txtTitolo")).text = trim(card.title);
    sheet.memo(QStringLiteral("txtCoperto")).text =
        isBlank(card.cover) ? QString() : QStringLiteral("Coperto:  € ") + trim(card.cover);
    sheet.memo(QStringLiteral("txtAllergeni")).text = trim(card.allergens);
    sheet.memo(QStringLiteral("txtNote")).text = trim(card.notes);
    for (int row = 0; row < kDishes; ++row) {
        const Dish& dish = card.dishes.at(row);
        const QString n = number(row);
        sheet.memo(QStringLiteral("txtNome") + n).text = trim(dish.name);
        sheet.memo(QStringLiteral("txtDescrizione") + n).text = trim(dish.description);
        sheet.memo(QStringLiteral("txtPrezzo") + n).text =
            isBlank(dish.price) ? QString() : QStringLiteral("€ ") + trim(dish.price) + QLatin1Char(' ');
    }
}

} // namespace MenuSheet
