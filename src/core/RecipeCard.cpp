/*
 * Lays out the recipe information sheet on an A4 page and fills it: an orange title strip, kRows
 * rows pairing a teal label with its value, a closing strip holding the print time and, in the
 * photo variant, a photo frame above the rows. fill looks memos up by the names makeTemplate gives
 * them, so the two must agree on txtTitolo, titCampoNN, txtCampoNN and txtCalce. The labels come
 * from labels() in row order, and fill reads one label for each row.
 */
#include "RecipeCard.h"

#include "Formats.h"
#include "TextRules.h"

namespace RecipeCard {
namespace {

const QColor kOrange(0xFF, 0x8C, 0x00);
const QColor kTeal(0x00, 0x80, 0x80);
const QString kArial = QStringLiteral("Arial");
// Text keeps the same small distance from the left and right edges as in the list report.
const QMarginsF kGap(Report::fromUnits(2), 0, Report::fromUnits(2), 0);

QString twoDigits(int n)
{
    // The value is zero-padded to two digits, so row 7 is named titCampo07 and txtCampo07.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

Report::Memo memo(const QString& name, const QRectF& geometry, const QString& text, qreal points,
                  const QColor& colour, const QColor& fill, Qt::Alignment alignment, bool wordWrap)
{
    Report::Memo m;
    m.name = name;
    m.geometry = geometry;
    m.text = text;
    m.font = {kArial, points};
    m.colour = colour;
    m.fill = fill;
    m.alignment = alignment;
    m.wordWrap = wordWrap;
    // Every memo shares the same side gap and keeps no gap above or below.
    m.gap = kGap;
    return m;
}

} // namespace

const QStringList& labels()
{
    static const QStringList texts = {
        QStringLiteral("Nome ricetta:"),
        QStringLiteral("Portata:"),
        QStringLiteral("Nazionalità:"),
        QStringLiteral("Difficoltà:"),
        QStringLiteral("Vino o bevanda abbinata:"),
        QStringLiteral("Tempo occorrente:"),
        QStringLiteral("Calorie:"),
        QStringLiteral("Descrizione in menu:"),
        QStringLiteral("Prezzo:"),
        QStringLiteral("Fonte ricetta:"),
        QStringLiteral("Servizio in tavola:"),
        QStringLiteral("Note:"),
    };
    return texts;
}

Report::Template makeTemplate(bool withPhoto)
{
    Report::Template t;
    t.name = QStringLiteral("Scheda informativa");
    t.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);

    // With the photo, the rows start below its frame, which runs from 21 to 100 mm, and stand 9 mm
    // apart; row 3 is at 104 + 18 = 122 mm. Without it, row 3 is at 24 + 20 = 44 mm.
    const qreal firstRow = withPhoto ? 104 : 24;
    const qreal pitch = withPhoto ? 9 : 10;
    const qreal footLine = withPhoto ? 212 : 143;
    const qreal foot = withPhoto ? 216 : 147;
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

    QList<Report::Object>& o = t.pageObjects;
    // The folder keeps to its frame's top left corner; only the photo is centred in its frame.
    o.append(Report::Picture{QStringLiteral("frxPictureView1"), QRectF(3, 3, 17, 13), QImage(), false});
    o.append(memo(QStringLiteral("txtTitolo"), QRectF(23, 3, 165, 9), QStringLiteral("Titolo Scheda"), 16,
                  Qt::white, kOrange, centred, true));
    // This rule runs under the title strip, which ends at 12 mm, across the same 165 mm width.
    o.append(Report::Line{QStringLiteral("linSepara01"), QLineF(23, 16, 23 + 165, 16)});
    for (int k = 1; k <= kRows; ++k) {
        const qreal top = firstRow + pitch * (k - 1);
        const QString design = QStringLiteral("Campo %1").arg(k);
        o.append(memo(QStringLiteral("titCampo") + twoDigits(k), QRectF(3, top, 52, 6), design, 9, Qt::white,
                      kTeal, left, false));
        o.append(memo(QStringLiteral("txtCampo") + twoDigits(k), QRectF(60, top, 128, 6), design, 10, Qt::black,
                      QColor(), left, false));
    }
    o.append(Report::Line{QStringLiteral("linSepara02"), QLineF(3, footLine, 3 + 185, footLine)});
    o.append(memo(QStringLiteral("txtCalce"), QRectF(3, foot, 185, 6), QStringLiteral("Termine scheda"), 10,
                  Qt::white, kOrange, centred, true));
    // The photo frame starts with a null image; fill does not set it.
    if (withPhoto)
        o.append(Report::Picture{QStringLiteral("imgFoto"), QRectF(4, 21, 183, 79), QImage(), true});
    return t;
}

QString printStamp(const QDateTime& when)
{
    // The date and time take their text from Formats, so the stamp reads like the program's other
    // dates.
    return QStringLiteral("Stampa eseguita in data ") + Formats::shortDate(when.date())
         + QStringLiteral(" alle ore ") + Formats::longTime(when.time());
}

void fill(Report::Template& report, const QStringList& values, const QDateTime& when)
{
    report.memo(QStringLiteral("txtTitolo")).text = QStringLiteral("SCHEDA RICETTA DI CUCINA");
    for (int k = 1; k <= kRows; ++k) {
        // labels().at needs every row below kRows to have a label. values.value yields an empty
        // string past the end of the list, so a short value list leaves the last rows blank.
        report.memo(QStringLiteral("titCampo") + twoDigits(k)).text = TextRules::trim(labels().at(k - 1));
        report.memo(QStringLiteral("txtCampo") + twoDigits(k)).text = TextRules::trim(values.value(k - 1));
    }
    // The time is passed in rather than read here, so the caller decides which moment the stamp
    // shows.
    report.memo(QStringLiteral("txtCalce")).text = printStamp(when);
}

} // namespace RecipeCard
