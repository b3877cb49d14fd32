// The recipe card print window: what the card prints and where, the photo, the stamp, and
// what becomes of the window after printing, cancelling or a failure.
#include "core/Formats.h"
#include "core/RecipeCard.h"
#include "core/TextRules.h"
#include "core/ReportRenderer.h"
#include "recipes/StampaRicette.h"
#include "ui_TfrmRicette.h"
#include "ui_TfrmStampaRicette.h"
#include "support/FileTrouble.h"
#include "support/PdfText.h"
#include "support/RecipeFixture.h"
#include "support/WindowLog.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kMm = PdfText::kPointsPerMm;
const double kGap = Report::fromUnits(2); // between an object's left edge and its text

// The card typed into the recipe archive window, with blanks at the ends of some values.
const QStringList kValues = {
    QStringLiteral("  Lasagne alla bolognese "), QStringLiteral("Primo"), QStringLiteral("Italiana"),
    QStringLiteral("Media"), QStringLiteral("Sangiovese"), QStringLiteral("90 minuti"),
    QStringLiteral("650"), QStringLiteral("Sfoglia al ragù"), QStringLiteral("€ 12,50"),
    QString(), QStringLiteral("Calda"), QStringLiteral("\tDa preparare il giorno prima"),
};

void typeCard(Ui::TfrmRicette& r, const QStringList& values)
{
    const QList<QLineEdit*> edits = {r.txtNome, r.txtPortata, r.txtNazionalita, r.txtDifficolta,
                                     r.txtVino, r.txtTempo, r.txtCalorie, r.txtDescrizione,
                                     r.txtPrezzo, r.txtFonte, r.txtServizio, r.txtNote};
    for (int i = 0; i < edits.size(); ++i)
        edits.at(i)->setText(values.value(i));
}

// The printed line that begins with `start`, or one with no text.
PdfLine lineStarting(const QList<PdfLine>& lines, const QString& start)
{
    for (const PdfLine& l : lines)
        if (l.text.startsWith(start))
            return l;
    return PdfLine{-1, 0, 0, 0, 0, QString()};
}

// The words printed in a row 6 mm high from `top`, between two distances from the left
// edge of the page (points), left to right.
QList<PdfWord> wordsIn(const QList<PdfWord>& words, double top, double left, double right)
{
    QList<PdfWord> out;
    for (const PdfWord& w : words) {
        const double middle = (w.y0 + w.y1) / 2;
        if (middle > top && middle < top + 6 * kMm && w.x0 >= left && w.x0 < right)
            out.append(w);
    }
    std::sort(out.begin(), out.end(), [](const PdfWord& a, const PdfWord& b) { return a.x0 < b.x0; });
    return out;
}

QString joined(const QList<PdfWord>& words)
{
    QStringList texts;
    for (const PdfWord& w : words)
        texts << w.text;
    return texts.join(QLatin1Char(' '));
}

// The darkest pixel of a small square around a point in the printable area (mm).
QColor darkestNear(const QImage& page, double x, double y, int dpi)
{
    const double px = dpi / 25.4;
    QColor darkest = Qt::white;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = page.pixelColor(int((10 + x) * px) + dx, int((10 + y) * px) + dy);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    return darkest;
}

} // namespace

class TestStampaRicette : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window();
    void printMode_data();
    void printMode();
    void choiceMadeWithoutAClick_data();
    void choiceMadeWithoutAClick();
    void cardTexts_data();
    void cardTexts();
    void photo_data();
    void photo();
    void photoCopiedAtShow();
    void folderPrintsAsVectors();
    void photoAt300ppi();
    void placeholderPrintsAsVectors();
    void rowsAreCutAtTheirRightEdge();
    void stamp_data();
    void stamp();
    void afterPrinting_data();
    void afterPrinting();
    void portraitWhateverTheDialogSays();
    void openedByTheRecipeArchive();

private:
    QString printCard(bool withPhoto);

    std::unique_ptr<RecipeFixture> m_fx;
    std::unique_ptr<TfrmStampaRicette> m_w;
};

void TestStampaRicette::init()
{
    m_fx = std::make_unique<RecipeFixture>();
    m_w = std::make_unique<TfrmStampaRicette>(m_fx->window());
}

void TestStampaRicette::cleanup()
{
    m_w.reset();
    m_fx.reset();
}

// Prints the card as the user would, with or without its photo; the PDF's path.
QString TestStampaRicette::printCard(bool withPhoto)
{
    m_w->show();
    QTest::mouseClick(withPhoto ? m_w->ui->optUno : m_w->ui->optDue, Qt::LeftButton);
    QTest::mouseClick(m_w->ui->btnStampa, Qt::LeftButton);
    return m_fx->seams.printing.printed.value(0);
}

void TestStampaRicette::window()
{
    Ui::TfrmStampaRicette& ui = *m_w->ui;
    QCOMPARE(m_w->windowTitle(), QStringLiteral(" Stampa scheda"));
    QCOMPARE(m_w->size(), QSize(364, 361));
    QVERIFY(ui.optUno->isChecked());
    QVERIFY(!ui.optDue->isChecked());
    QCOMPARE(ui.lblMemory->text(), QStringLiteral("con"));
    QVERIFY(ui.lblMemory->isHidden());
    QCOMPARE(ui.optUno->text(), QStringLiteral("Stampa dati con foto."));
    QCOMPARE(ui.optDue->text(), QStringLiteral("Stampa dati senza foto."));
    QCOMPARE(ui.optDue->geometry(), QRect(16, 38, 300, 22));
    QCOMPARE(ui.panScelta->geometry(), QRect(16, 232, 329, 73));
    QCOMPARE(ui.btnStampa->geometry(), QRect(208, 315, 137, 28));
    QCOMPARE(ui.btnAnnulla->geometry(), QRect(18, 315, 137, 28));
    QCOMPARE(ui.lblIstruz04->text(), QStringLiteral("annullare l'operazione."));
    QCOMPARE(ui.lblInfo01->text(), QStringLiteral("Questa operazione provvederà a"));
    for (QPushButton* b : {ui.btnStampa, ui.btnAnnulla})
        QVERIFY(!b->autoDefault() && !b->isDefault());

    // Esc leaves the window where it is.
    m_w->show();
    QTest::keyClick(m_w.get(), Qt::Key_Escape);
    QVERIFY(m_w->isVisible());
    QTest::mouseClick(ui.btnAnnulla, Qt::LeftButton);
    QVERIFY(!m_w->isVisible());
    QVERIFY(m_fx->seams.printing.printed.isEmpty());
}

void TestStampaRicette::printMode_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("memory");
    QTest::newRow("without photo") << QStringList{"optDue"} << "senza";
    QTest::newRow("back to the photo") << QStringList{"optDue", "optUno"} << "con";
    QTest::newRow("the chosen one again") << QStringList{"optDue", "optDue"} << "senza";
}

void TestStampaRicette::printMode()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, memory);
    m_w->show();
    for (const QString& name : clicks)
        QTest::mouseClick(m_w->findChild<QRadioButton*>(name), Qt::LeftButton);
    QCOMPARE(m_w->ui->lblMemory->text(), memory);
}

// A screen reader changes the choice through the button's accessible action, and code
// through setChecked: neither clicks, and the card printed must still be the one chosen.
void TestStampaRicette::choiceMadeWithoutAClick_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<double>("firstRow"); // mm from the top of the printable area
    QTest::newRow("setChecked, without photo") << "setChecked" << QStringList{"optDue"} << 24.0;
    QTest::newRow("setChecked, back to the photo") << "setChecked" << QStringList{"optDue", "optUno"} << 104.0;
    QTest::newRow("accessible action, without photo") << "accessible" << QStringList{"optDue"} << 24.0;
    QTest::newRow("accessible action, back to the photo")
        << "accessible" << QStringList{"optDue", "optUno"} << 104.0;
}

void TestStampaRicette::choiceMadeWithoutAClick()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    QFETCH(QString, how);
    QFETCH(QStringList, choices);
    QFETCH(double, firstRow);

    m_fx->ui().imgFoto->setImage(plainImage(QSize(200, 100), Qt::red));
    m_w->show();
    for (const QString& name : choices) {
        auto* option = m_w->findChild<QRadioButton*>(name);
        if (how == QLatin1String("setChecked")) {
            option->setChecked(true);
        } else {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(option);
            QVERIFY(button && button->actionInterface());
            QAccessibleActionInterface* actions = button->actionInterface();
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            actions->doAction(QAccessibleActionInterface::toggleAction());
        }
        QVERIFY(option->isChecked());
    }
    QTest::mouseClick(m_w->ui->btnStampa, Qt::LeftButton);
    const QString pdf = m_fx->seams.printing.printed.value(0);
    QVERIFY(!pdf.isEmpty());
    const PdfLine name = lineStarting(PdfText::lines(pdf), QStringLiteral("Nome ricetta:"));
    QVERIFY2(std::abs((name.y0 + name.y1) / 2 - (10 + firstRow + 3) * kMm) < 0.5 * kMm,
             qPrintable(QString::number(name.y0 / kMm)));
    QCOMPARE(PdfText::imageSizes(pdf).size(), firstRow < 100 ? 0 : 1);
}

void TestStampaRicette::cardTexts_data()
{
    QTest::addColumn<bool>("withPhoto");
    QTest::addColumn<double>("firstRow"); // mm from the top of the printable area
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("foot");
    QTest::newRow("with photo") << true << 104.0 << 9.0 << 216.0;
    QTest::newRow("without photo") << false << 24.0 << 10.0 << 147.0;
}

void TestStampaRicette::cardTexts()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    QFETCH(bool, withPhoto);
    QFETCH(double, firstRow);
    QFETCH(double, pitch);
    QFETCH(double, foot);

    typeCard(m_fx->ui(), kValues);
    m_fx->ui().txtIngredienti->setPlainText(QStringLiteral("Ingrediente segreto"));
    m_fx->ui().txtPreparazione->setPlainText(QStringLiteral("Procedimento segreto"));
    const QString pdf = printCard(withPhoto);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(PdfText::pageCount(pdf), 1);
    const QList<PdfLine> lines = PdfText::lines(pdf);

    // The title, centred in its object.
    const PdfLine title = lineStarting(lines, QStringLiteral("SCHEDA RICETTA DI CUCINA"));
    QCOMPARE(title.text, QStringLiteral("SCHEDA RICETTA DI CUCINA"));
    QVERIFY(std::abs((title.x0 + title.x1) / 2 - (10 + 23 + 165 / 2.0) * kMm) < 0.5 * kMm);
    QVERIFY(std::abs((title.y0 + title.y1) / 2 - (10 + 3 + 4.5) * kMm) < 0.5 * kMm);

    // Each row: its label and its trimmed value, left-aligned and vertically centred.
    const QList<PdfWord> words = PdfText::words(pdf);
    for (int k = 1; k <= RecipeCard::kRows; ++k) {
        const double top = (10 + firstRow + pitch * (k - 1)) * kMm;
        const QList<PdfWord> label = wordsIn(words, top, 0, 60 * kMm);
        const QList<PdfWord> value = wordsIn(words, top, 60 * kMm, 210 * kMm);
        const QString row = QStringLiteral("row %1").arg(k);
        QCOMPARE(joined(label), RecipeCard::labels().at(k - 1));
        QCOMPARE(joined(value), TextRules::trim(kValues.at(k - 1)));
        QVERIFY2(std::abs(label.at(0).x0 - (10 + 3 + kGap) * kMm) < 0.5 * kMm, qPrintable(row));
        QVERIFY2(std::abs((label.at(0).y0 + label.at(0).y1) / 2 - (top + 3 * kMm)) < 0.5 * kMm, qPrintable(row));
        if (!value.isEmpty()) {
            QVERIFY2(std::abs(value.at(0).x0 - (10 + 60 + kGap) * kMm) < 0.5 * kMm, qPrintable(row));
            QVERIFY2(std::abs((value.at(0).y0 + value.at(0).y1) / 2 - (top + 3 * kMm)) < 0.5 * kMm,
                     qPrintable(row));
        }
    }

    // The stamp, centred in the foot.
    const PdfLine stamp = lineStarting(lines, QStringLiteral("Stampa eseguita in data "));
    QVERIFY(std::abs((stamp.x0 + stamp.x1) / 2 - (10 + 3 + 185 / 2.0) * kMm) < 0.5 * kMm);
    QVERIFY(std::abs((stamp.y0 + stamp.y1) / 2 - (10 + foot + 3) * kMm) < 0.5 * kMm);

    // Nothing else: no design text, no ingredients, no preparation.
    const auto typed = std::count_if(kValues.begin(), kValues.end(),
                                     [](const QString& v) { return !TextRules::isBlank(v); });
    QCOMPARE(lines.size(), 1 + RecipeCard::kRows + typed + 1);
    for (const PdfLine& l : lines)
        QVERIFY2(!l.text.contains(QLatin1String("segreto")) && !l.text.contains(QLatin1String("Campo")),
                 qPrintable(l.text));
}

// Probes of the printed page: the photo (red, twice as wide as tall) fits its object and
// is centred in it; the fills of the title, labels and foot.
void TestStampaRicette::photo_data()
{
    QTest::addColumn<bool>("withPhoto");
    QTest::addColumn<double>("x"); // mm in the printable area
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("expected");

    // 183 x 79 mm holds the picture at 158 x 79 mm, from 16.5 mm to 174.5 mm across.
    QTest::newRow("photo, left end") << true << 17.5 << 60.0 << "#ff0000";
    QTest::newRow("photo, left of it") << true << 15.5 << 60.0 << "#ffffff";
    QTest::newRow("photo, right end") << true << 173.5 << 60.0 << "#ff0000";
    QTest::newRow("photo, right of it") << true << 175.5 << 60.0 << "#ffffff";
    QTest::newRow("photo, top") << true << 90.0 << 21.5 << "#ff0000";
    QTest::newRow("photo, bottom") << true << 90.0 << 99.5 << "#ff0000";
    QTest::newRow("no photo in the other layout") << false << 90.0 << 62.0 << "#ffffff";
    QTest::newRow("title fill") << true << 25.0 << 4.0 << "#ff8c00";
    QTest::newRow("label fill, with photo") << true << 50.0 << 105.0 << "#008080";
    QTest::newRow("label fill, without photo") << false << 50.0 << 25.0 << "#008080";
    QTest::newRow("foot fill, with photo") << true << 180.0 << 217.0 << "#ff8c00";
    QTest::newRow("foot fill, without photo") << false << 180.0 << 148.0 << "#ff8c00";
    QTest::newRow("below the foot") << false << 180.0 << 154.0 << "#ffffff";
    QTest::newRow("folder picture") << true << 11.5 << 9.5 << "yellow";
    // 13 mm high, the folder is 15.7 mm wide and starts at its frame's left edge.
    QTest::newRow("folder from its frame's left edge") << false << 4.0 << 11.0 << "yellow";
    QTest::newRow("folder not centred in its frame") << false << 18.8 << 11.0 << "#ffffff";
}

void TestStampaRicette::photo()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    QFETCH(bool, withPhoto);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, expected);

    m_fx->ui().imgFoto->setImage(plainImage(QSize(2000, 1000), Qt::red));
    const QString pdf = printCard(withPhoto);
    const QImage page = PdfText::page(pdf, 0, 100);
    const QColor c = page.pixelColor(int((10 + x) * 100 / 25.4), int((10 + y) * 100 / 25.4));
    if (expected == QLatin1String("yellow")) {
        QVERIFY2(c.red() > 200 && c.green() > 120 && c.blue() < 120, qPrintable(c.name()));
        return;
    }
    const QColor e(expected);
    QVERIFY2(std::abs(c.red() - e.red()) < 10 && std::abs(c.green() - e.green()) < 10
                 && std::abs(c.blue() - e.blue()) < 10,
             qPrintable(c.name()));
}

void TestStampaRicette::photoCopiedAtShow()
{
    // The photo at its full size, as the archive window showed it when this one opened.
    m_fx->ui().imgFoto->setImage(plainImage(QSize(2400, 1600), Qt::blue));
    m_w->show();
    QCOMPARE(m_w->ui->imgLogo->image().size(), QSize(2400, 1600));
    m_fx->ui().imgFoto->setImage(plainImage(QSize(10, 10), Qt::green));
    QCOMPARE(m_w->ui->imgLogo->image().pixelColor(0, 0), QColor(Qt::blue));
    m_w->hide();

    // Nothing to copy: the white fallback picture.
    m_fx->ui().imgFoto->setImage(QImage());
    TfrmStampaRicette other(m_fx->window());
    other.show();
    QCOMPARE(other.ui->imgLogo->image().size(), QSize(230, 307));
    QCOMPARE(other.ui->imgLogo->image().pixelColor(100, 100), QColor(Qt::white));
}

void TestStampaRicette::folderPrintsAsVectors()
{
    // A picture of 82 x 68 pixels stretched over 17 mm would print soft, at 120 dots to
    // the inch; the card without photo has nothing else that could be a picture.
    QFile pdf(printCard(false));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QVERIFY(!bytes.contains("/Subtype/Image"));
}

void TestStampaRicette::photoAt300ppi()
{
    // 2000 x 1000 pixels in the 183 x 79 mm frame print 158 x 79 mm: 1866 x 933 pixels.
    m_fx->ui().imgFoto->setImage(plainImage(QSize(2000, 1000), Qt::red));
    const QList<QSize> sizes = PdfText::imageSizes(printCard(true));
    QCOMPARE(sizes.size(), 1);
    QVERIFY2(std::abs(sizes.at(0).width() - 1866) <= 1 && std::abs(sizes.at(0).height() - 933) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(sizes.at(0).width()).arg(sizes.at(0).height())));
}

void TestStampaRicette::placeholderPrintsAsVectors()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    // The card shows its "no photo" picture (366 x 274 pixels, 88 to the inch on paper):
    // it prints from its vector artwork, so the card holds no picture at all, yet the
    // frame is not empty.
    m_fx->ui().imgFoto->setImage(m_fx->ui().imgBianco->image());
    const QString pdf = printCard(true);
    QVERIFY(PdfText::imageSizes(pdf).isEmpty());
    const QImage page = PdfText::page(pdf, 0, 100);
    int painted = 0;
    for (double x = 20; x < 170; x += 5)
        for (double y = 25; y < 97; y += 5)
            painted += page.pixelColor(int((10 + x) * 100 / 25.4), int((10 + y) * 100 / 25.4)).lightness() < 235;
    QVERIFY2(painted > 100, qPrintable(QString::number(painted)));

    // A photo of the user's own still prints as a picture.
    m_fx->ui().imgFoto->setImage(plainImage(QSize(366, 274), Qt::blue));
    TfrmStampaRicette other(m_fx->window());
    other.show();
    QTest::mouseClick(other.ui->optUno, Qt::LeftButton);
    QTest::mouseClick(other.ui->btnStampa, Qt::LeftButton);
    QCOMPARE(PdfText::imageSizes(m_fx->seams.printing.printed.value(1)).size(), 1);
}

void TestStampaRicette::rowsAreCutAtTheirRightEdge()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    // A name far wider than its row prints on one line up to 188 mm and no further.
    m_fx->ui().txtNome->setText(QString(150, QLatin1Char('W')));
    const QString pdf = printCard(false);
    const QImage page = PdfText::page(pdf, 0, 150);
    const double rowMiddle = 24 + 3;
    QVERIFY(darkestNear(page, 186.5, rowMiddle, 150).lightness() < 100);
    QVERIFY(darkestNear(page, 189.0, rowMiddle, 150).lightness() > 240);
    QVERIFY(darkestNear(page, 195.0, rowMiddle, 150).lightness() > 240);
    // One line: nothing above or below the row.
    QVERIFY(darkestNear(page, 120, 24 - 1.5, 150).lightness() > 240);
    QVERIFY(darkestNear(page, 120, 30 + 1.5, 150).lightness() > 240);
}

void TestStampaRicette::stamp_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("separator");
    QTest::newRow("Italian") << "dd/MM/yy" << "/";
    QTest::newRow("German") << "dd.MM.yy" << ".";
    QTest::newRow("ISO") << "yyyy-MM-dd" << "-";
    QTest::newRow("quoted year first") << "'y'yy. M. d." << ".";
    QTest::newRow("C, month names") << "d MMM yyyy" << "/";
}

void TestStampaRicette::stamp()
{
    QFETCH(QString, format);
    QFETCH(QString, separator);
    QCOMPARE(Formats::dateSeparatorOf(format), separator.at(0));

    // Leading zeros kept, hours 00 to 23, no time zone.
    const QDateTime when(QDate(2026, 3, 5), QTime(7, 4, 9));
    const QString sep = Formats::dateSeparator();
    QCOMPARE(RecipeCard::printStamp(when),
             QStringLiteral("Stampa eseguita in data 05") + sep + "03" + sep + "2026 alle ore 07:04:09");
    QCOMPARE(RecipeCard::printStamp(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))),
             QStringLiteral("Stampa eseguita in data 31") + sep + "12" + sep + "2026 alle ore 23:59:59");
}

void TestStampaRicette::afterPrinting_data()
{
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("printer"); // what the dialog and printer do
    QTest::addColumn<int>("pdfs");
    QTest::addColumn<bool>("errorBox");
    QTest::addColumn<bool>("open");

    QTest::newRow("printed") << "con" << "ok" << 1 << false << false;
    QTest::newRow("printed without photo, blanks around the mode") << " senza\t" << "ok" << 1 << false << false;
    QTest::newRow("dialog cancelled") << "con" << "cancel" << 0 << false << false;
    QTest::newRow("printer refuses to begin") << "con" << "refuse" << 0 << true << true;
    QTest::newRow("renderer fails") << "senza" << "fail" << 0 << true << true;
    QTest::newRow("disk full under the PDF file") << "con" << "full" << 0 << true << true;
    QTest::newRow("unknown mode: nothing at all") << "altro" << "ok" << 0 << false << true;
}

void TestStampaRicette::afterPrinting()
{
    QFETCH(QString, memory);
    QFETCH(QString, printer);
    QFETCH(int, pdfs);
    QFETCH(bool, errorBox);
    QFETCH(bool, open);

    FakePrinting& p = m_fx->seams.printing;
    p.cancelNext = printer == QLatin1String("cancel");
    p.refuseNext = printer == QLatin1String("refuse");
    p.failNext = printer == QLatin1String("fail");
    // The first print's file stops half way, as on a disk that fills up; later writes work.
    std::unique_ptr<WriteFailsHalfWay> full;
    if (printer == QLatin1String("full"))
        full = std::make_unique<WriteFailsHalfWay>();
    m_w->show();
    m_w->ui->lblMemory->setText(memory);
    QTest::mouseClick(m_w->ui->btnStampa, Qt::LeftButton);

    QCOMPARE(p.printed.size(), pdfs);
    QCOMPARE(m_w->isVisible(), open);
    if (errorBox) {
        QCOMPARE(m_fx->seams.prompter.records.size(), 1);
        QCOMPARE(m_fx->seams.prompter.records.at(0).type, PromptRecord::Failure);
        QCOMPARE(m_fx->seams.prompter.records.at(0).kind, Seams::MessageKind::Error);
        QCOMPARE(m_fx->seams.prompter.records.at(0).text, Report::printFailureMessage());
        // The user can try again.
        QTest::mouseClick(m_w->ui->btnStampa, Qt::LeftButton);
        QCOMPARE(p.printed.size(), 1);
        QVERIFY(!m_w->isVisible());
    } else {
        QVERIFY(m_fx->seams.prompter.records.isEmpty());
    }
}

void TestStampaRicette::portraitWhateverTheDialogSays()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    m_fx->seams.printing.dialog = [](QPrinter& printer) { printer.setPageOrientation(QPageLayout::Landscape); };
    m_fx->ui().txtNome->setText(QStringLiteral("Risotto"));
    const QString pdf = printCard(true);
    const QList<QSizeF> sizes = PdfText::pageSizes(pdf);
    QCOMPARE(sizes.size(), 1);
    QVERIFY(std::abs(sizes.at(0).width() - 210 * kMm) < 1 && std::abs(sizes.at(0).height() - 297 * kMm) < 1);
    const PdfLine name = lineStarting(PdfText::lines(pdf), QStringLiteral("Nome ricetta:"));
    QVERIFY(std::abs(name.x0 - (10 + 3 + kGap) * kMm) < 0.5 * kMm);
}

void TestStampaRicette::openedByTheRecipeArchive()
{
    QWidget* parent = nullptr;
    bool modal = false;
    const bool seen = whileModal([&] { m_fx->window()->cmdStampaClick(); }, [&](QDialog* d) {
        QVERIFY(qobject_cast<TfrmStampaRicette*>(d));
        parent = d->parentWidget();
        modal = d->isModal();
    });
    QVERIFY(seen);
    QCOMPARE(parent, m_fx->window());
    QVERIFY(modal);
    // Freed when it closed: only the test's own window is left.
    QCOMPARE(m_fx->window()->findChildren<TfrmStampaRicette*>(), QList<TfrmStampaRicette*>{m_w.get()});
}

QTEST_MAIN(TestStampaRicette)
#include "tst_stamparicette.moc"
