// The spreadsheet export file of both archives: the grid loaded from the archive, the file
// byte for byte, typed cells, texts that would break the table, and the file read back by
// the office suite.
#include "core/Cp1252.h"
#include "core/MenuRecord.h"
#include "core/RecipeRecord.h"
#include "core/RecordFile.h"
#include "core/Spreadsheet.h"
#include "core/SpreadsheetModel.h"
#include "core/TextRules.h"
#include "support/Fakes.h"
#include "support/FileTrouble.h"
#include "support/OfficeConvert.h"
#include "support/SheetFile.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <unistd.h>


namespace {

// The header of every export file, up to the worksheet name.
const QByteArray kOpening =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\"><head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>";
// From the worksheet name to the table.
const QByteArray kOptions =
    "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow>"
    "</x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets>"
    "</x:ExcelWorkbook></xml><![endif]--></head><body><table x:str>";
// The export must end with exactly these bytes: cellsStayText checks for this ending and inserts
// its extra row just before it.
const QByteArray kClosing = "</table></body></html>";

// The width is stringized and the adjacent literals join at compile time, so HEAD(300, "Nome
// ricetta") becomes one literal cell with width=300 and the text in bold.
#define HEAD(width, text) "<td style=\"text-align: left; font-weight: bold;\" width=" #width ">" text "</td>"
// Thirteen bold header cells, one for each exported recipe column. The position column shown in
// the grid has no header here. kOpening stops right before the worksheet name, so the name comes
// first.
const QByteArray kRecipeHeader =
    "<x:Name>Archivio Ricette</x:Name>" + kOptions + "<tr>" HEAD(300, "Nome ricetta") HEAD(250, "Portata")
    HEAD(250, "Nazionalit\xE0") HEAD(250, "Difficolt\xE0") HEAD(250, "Vino o bevanda abbinata")
    HEAD(200, "Tempo occorrente") HEAD(200, "Calorie") HEAD(350, "Descrizione per menu")
    HEAD(200, "Prezzo porzione") HEAD(250, "Fonte ricetta") HEAD(350, "Servizio in tavola") HEAD(350, "Note")
    HEAD(150, "Segnalata") "</tr>";
// Twenty-five header cells: title, season and warnings, then ten name and price pairs, then
// allergens and footnotes. That makes 3 + 20 + 2 = 25, the cell count that emptyRows uses for
// menus.
const QByteArray kMenuHeader =
    "<x:Name>Riepilogo Menu</x:Name>" + kOptions + "<tr>" HEAD(250, "Titolo menu") HEAD(250, "Stagione")
    HEAD(300, "Avvertenze") HEAD(250, "Nome pietanza 1") HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 2")
    HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 3") HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 4")
    HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 5") HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 6")
    HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 7") HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 8")
    HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 9") HEAD(200, "Prezzo") HEAD(250, "Nome pietanza 10")
    HEAD(200, "Prezzo") HEAD(300, "Indicazioni su allergeni") HEAD(300, "Note a pi\xE8 pagina") "</tr>";
#undef HEAD

// Every data cell is left-aligned and carries the text number format. cellsStayText relies on that
// format to keep texts that look like formulas or numbers as typed. The text given here must
// already be escaped and in the code page.
QByteArray cell(const QByteArray& text)
{
    return "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + text + "</td>";
}

// One cell for each entry, in order; an empty list gives "<tr></tr>".
QByteArray row(const QList<QByteArray>& cells)
{
    QByteArray out = "<tr>";
    for (const QByteArray& c : cells)
        out += cell(c);
    return out + "</tr>";
}

// QList<QByteArray>(cells) holds `cells` empty arrays, so each row has that many empty cells. For
// example, emptyRows(10, 13) is the ten design rows of an empty recipe archive.
QByteArray emptyRows(int rows, int cells)
{
    QByteArray out;
    for (int r = 0; r < rows; ++r)
        out += row(QList<QByteArray>(cells));
    return out;
}

// A recipe with hostile texts: blanks at the ends, the three characters of markup, the
// euro sign and an accented letter; the ingredients and the preparation never show.
QByteArray hostileRecipe()
{
    using namespace RecipeRecord;
    QByteArray r = emptyRecord();
    // The two leading blanks and the trailing blank and tab must be trimmed away. The angle
    // brackets and the ampersand must become entities, as kHostileRecipeRow shows.
    setText(r, Nome, QStringLiteral("  Risotto <al> limone & pepe \t"));
    setText(r, Portata, QStringLiteral("Primo"));
    setText(r, Nazionalita, QStringLiteral("Italiana"));
    setText(r, Difficolta, QStringLiteral("Facile"));
    // The double quotes stay literal in the expected row, since only the three markup characters
    // are replaced.
    setText(r, Vino, QStringLiteral("Soave \"classico\""));
    setText(r, Tempo, QStringLiteral("30 min"));
    setText(r, Calorie, QStringLiteral("420"));
    // Ingredienti and Preparazione have no cell in the expected row, so these texts must never
    // reach the file.
    setText(r, Ingredienti, QStringLiteral("Riso\r\nLimone"));
    setText(r, Preparazione, QStringLiteral("Tostare il riso."));
    setText(r, Descrizione, QStringLiteral("Cremoso, al profumo di limone"));
    // In the expected row the euro sign is the single code-page byte "\x80", because the file
    // declares windows-1252.
    setText(r, Prezzo, QStringLiteral("12,50 \u20AC"));
    setText(r, Fonte, QStringLiteral("Nonna"));
    setText(r, Servizio, QStringLiteral("Piatto fondo caldo"));
    setText(r, Note, QStringLiteral("S\u00EC, con scorza"));
    // File01 is not exported either.
    setText(r, File01, QStringLiteral("/tmp/foto.jpg"));
    // A set flag is written as the last cell "S\xEC"; plainRecipe's cleared flag is written as
    // "No".
    setFlag(r, true);
    return r;
}

// Only the name and a cleared flag are set, so the eleven cells in between come out empty and the
// last cell reads "No".
QByteArray plainRecipe()
{
    QByteArray r = RecipeRecord::emptyRecord();
    RecipeRecord::setText(r, RecipeRecord::Nome, QStringLiteral("Tiramisu"));
    RecipeRecord::setFlag(r, false);
    return r;
}

// The thirteen cells follow kRecipeHeader's order, where the time comes before the calories. The
// text is trimmed, escaped and in the code page.
const QByteArray kHostileRecipeRow =
    row({"Risotto &lt;al&gt; limone &amp; pepe", "Primo", "Italiana", "Facile", "Soave \"classico\"", "30 min",
         "420", "Cremoso, al profumo di limone", "12,50 \x80", "Nonna", "Piatto fondo caldo", "S\xEC, con scorza",
         "S\xEC"});
// Each recipe row has thirteen cells even when almost every field is empty.
const QByteArray kPlainRecipeRow = row({"Tiramisu", "", "", "", "", "", "", "", "", "", "", "", "No"});

// A menu whose dish row 3 is empty; the cover charge, the descriptions and the flag never show.
QByteArray hostileMenu()
{
    using namespace MenuRecord;
    QByteArray r = emptyRecord();
    // Both angle brackets and the ampersand must be escaped; the apostrophe stays as it is.
    setText(r, Titolo, QStringLiteral("Cena <d'estate> & amici"));
    setText(r, Stagione, QStringLiteral("Estate"));
    // Coperto has no column in the menu header, so the cover charge is not written.
    setText(r, Coperto, QStringLiteral("2,00 \u20AC"));
    setText(r, Avvertenze, QStringLiteral("Pi\u00F9 piccante > meno"));
    // Dish 3 is skipped, so its name and price cells must come out empty between filled pairs. The
    // fixed cell lists below hold ten dish pairs.
    for (int dish = 1; dish <= kDishRows; ++dish) {
        if (dish == 3)
            continue;
        setText(r, nome(dish), QStringLiteral("Piatto %1").arg(dish));
        // Descriptions, like the flag set below, have no column in the export.
        setText(r, descrizione(dish), QStringLiteral("Descrizione %1").arg(dish));
        setText(r, prezzo(dish), QStringLiteral("%1,00 \u20AC").arg(dish));
    }
    setText(r, Allergeni, QStringLiteral("Glutine & lattosio"));
    setText(r, Note, QStringLiteral("Servizio incluso"));
    setFlag(r, true);
    return r;
}

// Builds the expected row with the same loop as hostileMenu: each dish adds its name and then its
// price, with two empty cells for dish 3. The price's euro sign becomes the code-page byte.
QByteArray hostileMenuRow()
{
    QList<QByteArray> cells = {"Cena &lt;d'estate&gt; &amp; amici", "Estate", "Pi\xF9 piccante &gt; meno"};
    for (int dish = 1; dish <= MenuRecord::kDishRows; ++dish) {
        if (dish == 3)
            cells << "" << "";
        else
            cells << "Piatto " + QByteArray::number(dish) << QByteArray::number(dish) + ",00 \x80";
    }
    // The allergen text's ampersand is escaped; the footnote has nothing to escape.
    cells << "Glutine &amp; lattosio" << "Servizio incluso";
    return row(cells);
}

// The cells of the two hostile records as the grid shows them and the office suite reads them.
const QStringList kHostileRecipeCells = {
    "Risotto <al> limone & pepe", "Primo", "Italiana", "Facile", "Soave \"classico\"", "30 min", "420",
    "Cremoso, al profumo di limone", "12,50 \u20AC", "Nonna", "Piatto fondo caldo", "S\u00EC, con scorza",
    "S\u00EC"};
// The entities turn back into characters and the code page turns back into Unicode. Dish 3 is the
// two empty strings after "2,00 €".
const QStringList kHostileMenuCells = {
    "Cena <d'estate> & amici", "Estate", "Pi\u00F9 piccante > meno", "Piatto 1", "1,00 \u20AC", "Piatto 2",
    "2,00 \u20AC", "", "", "Piatto 4", "4,00 \u20AC", "Piatto 5", "5,00 \u20AC", "Piatto 6", "6,00 \u20AC",
    "Piatto 7", "7,00 \u20AC", "Piatto 8", "8,00 \u20AC", "Piatto 9", "9,00 \u20AC", "Piatto 10",
    "10,00 \u20AC", "Glutine & lattosio", "Servizio incluso"};

using Records = QList<QByteArray>;
// A cell typed into the grid: row, column, text.
struct Typed {
    // Model coordinates: column 0 is the position, so model column n is exported cell n - 1.
    int row, column;
    QString text;
};

// Any kind other than "menus" selects the recipe sheet.
const Spreadsheet::Sheet& sheetOf(const QString& kind)
{
    return kind == QLatin1String("menus") ? Spreadsheet::menuSheet() : Spreadsheet::recipeSheet();
}

} // namespace

// Lets QList<Typed> serve as a QTest data column.
Q_DECLARE_METATYPE(Typed)

class TstSpreadsheet : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the sheet, the archive's records (none means no archive file), the cells
    // typed after loading, and the exact bytes of the export.
    void document_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Records>("records");
        QTest::addColumn<QList<Typed>>("typed");
        QTest::addColumn<QByteArray>("expected");

        // Two records give exactly two rows, with no padding up to the design rows.
        QTest::newRow("two recipes, one with hostile texts")
            << "recipes" << Records{hostileRecipe(), plainRecipe()} << QList<Typed>{}
            << kOpening + kRecipeHeader + kHostileRecipeRow + kPlainRecipeRow + kClosing;
        // With no archive the grid still offers ten design rows. Each has 13 cells, because the
        // position column is not exported.
        QTest::newRow("no recipe: ten empty rows of 13 cells")
            << "recipes" << Records{} << QList<Typed>{}
            << kOpening + kRecipeHeader + emptyRows(10, 13) + kClosing;
        // What is typed is written trimmed, in the code page ("?" for what it lacks), with
        // the markup characters as entities; a cell of a read-only column cannot be typed into.
        QTest::newRow("typed cells")
            << "recipes" << Records{plainRecipe()}
            << QList<Typed>{{0, 1, QStringLiteral(" Torta \u03A9 <b> & S\u00EC \u20AC ")},
                            {0, 3, QStringLiteral("read-only")},
                            {0, 13, QString()}}
            << kOpening + kRecipeHeader
                   + row({"Torta ? &lt;b&gt; &amp; S\xEC \x80", "", "", "", "", "", "", "", "", "", "", "", ""})
                   + kClosing;
        // Row 9 is the last design row, and model column 12 is exported cell 11, the notes. Only
        // that cell is filled, after nine wholly empty rows.
        QTest::newRow("typed into the empty grid")
            << "recipes" << Records{} << QList<Typed>{{9, 12, QStringLiteral("ultima")}}
            << kOpening + kRecipeHeader + emptyRows(9, 13)
                   + row({"", "", "", "", "", "", "", "", "", "", "", "ultima", ""}) + kClosing;
        // The second record is empty, so it gives a row of 25 empty cells. Menus have no flag cell
        // that would read "No".
        QTest::newRow("two menus, one with hostile texts and dish row 3 empty")
            << "menus" << Records{hostileMenu(), MenuRecord::emptyRecord()} << QList<Typed>{}
            << kOpening + kMenuHeader + hostileMenuRow() + emptyRows(1, 25) + kClosing;
        // The menu sheet also falls back to ten design rows, here of 25 cells.
        QTest::newRow("no menu: ten empty rows of 25 cells")
            << "menus" << Records{} << QList<Typed>{} << kOpening + kMenuHeader + emptyRows(10, 25) + kClosing;
        // Model column 6 is dish 2's name (exported cell 5) and column 7 is its price, which is
        // read-only. Column 17 is price 7 (cell 16) and column 25 is the footnotes (cell 24). The
        // typed euro sign is written as the code-page byte.
        QTest::newRow("menu cells typed where the grid allows it")
            << "menus" << Records{MenuRecord::emptyRecord()}
            << QList<Typed>{{0, 6, QStringLiteral("Nome due")}, {0, 7, QStringLiteral("read-only")},
                            {0, 17, QStringLiteral("7 \u20AC")}, {0, 25, QStringLiteral("Fine")}}
            << kOpening + kMenuHeader
                   + row({"", "", "", "", "", "Nome due", "", "", "", "", "", "", "", "", "", "", "7 \x80", "", "",
                          "", "", "", "", "", "Fine"})
                   + kClosing;
    }

    void document()
    {
        QFETCH(QString, kind);
        QFETCH(Records, records);
        QFETCH(QList<Typed>, typed);
        QFETCH(QByteArray, expected);

        // The fixture supplies the paths of the archive and, in other tests, of the export.
        SeamsFixture fx;
        const Spreadsheet::Sheet& sheet = sheetOf(kind);
        const QString archive = fx.path(sheet.archiveFileName);
        // When there are no records the archive is not written, so load starts from a missing
        // file. The checks at the end show that load creates it.
        if (!records.isEmpty())
            QVERIFY(writeFile(archive, records.join()));
        SpreadsheetModel model(sheet);
        model.load(archive);
        // setData's result is ignored here, so typing into a read-only cell, such as the
        // nationality in "typed cells", leaves it as loaded. Typing an empty text into the recipe
        // flag column turns its "No" into an empty cell.
        for (const Typed& t : typed)
            model.setData(model.index(t.row, t.column), t.text);

        // The export bytes are built from the grid and compared whole against the expected
        // document.
        const QByteArray file = SheetFile::document(model.grid());
        QCOMPARE(file, expected);
        // The archive is read, never written; a missing one is created empty.
        QCOMPARE(readFile(archive), records.join());
        QVERIFY(QFileInfo::exists(archive));
    }

    // The three markup characters become entities wherever they stand in a text of any
    // length: texts are copied eight bytes at a time until one shows.
    void markupCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("short, none") << "abcdefg" << QByteArray("abcdefg");
        QTest::newRow("short, one") << "a<b" << QByteArray("a&lt;b");
        QTest::newRow("eight, none") << "abcdefgh" << QByteArray("abcdefgh");
        QTest::newRow("eight, first") << "&bcdefgh" << QByteArray("&amp;bcdefgh");
        QTest::newRow("eight, last") << "abcdefg>" << QByteArray("abcdefg&gt;");
        QTest::newRow("ten, in the last eight") << "abcdefgh&j" << QByteArray("abcdefgh&amp;j");
        QTest::newRow("ten, in the first eight only") << "ab<defghij" << QByteArray("ab&lt;defghij");
        QTest::newRow("seventeen, none") << "abcdefghijklmnopq" << QByteArray("abcdefghijklmnopq");
        QTest::newRow("seventeen, starting the second eight") << "abcdefgh&jklmnopq"
                                                              << QByteArray("abcdefgh&amp;jklmnopq");
        // Eleven markup characters in a row: each one grows into its own entity.
        QTest::newRow("all markup") << "<<<<>>>>&&&" << QByteArray("&lt;&lt;&lt;&lt;&gt;&gt;&gt;&gt;&amp;&amp;&amp;");
        // Bytes above 0x7F must pass through untouched and must not be taken for markup; each
        // letter becomes one code-page byte.
        QTest::newRow("code page letters, none") << QStringLiteral("\u00E0\u00E8\u00EC\u00F2\u00F9\u20AC\u00A3\u00B0\u00FF")
                                                 << QByteArray("\xE0\xE8\xEC\xF2\xF9\x80\xA3\xB0\xFF");
        QTest::newRow("code page letters, one") << QStringLiteral("\u00E0\u00E8\u00EC\u00F2\u00F9\u20AC\u00A3>\u00FF")
                                                << QByteArray("\xE0\xE8\xEC\xF2\xF9\x80\xA3&gt;\xFF");
    }
    void markupCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        SeamsFixture fx;
        // The recipe archive is named directly here instead of being taken from the sheet.
        QVERIFY(writeFile(fx.path(QStringLiteral("Ricettario.pro")), plainRecipe()));
        SpreadsheetModel model(Spreadsheet::recipeSheet());
        model.load(fx.path(QStringLiteral("Ricettario.pro")));
        // Column 1 is the recipe name, which editing_data shows is editable. The flag keeps its
        // "No" in the expected row.
        QVERIFY(model.setData(model.index(0, 1), typed));
        QCOMPARE(SheetFile::document(model.grid()),
                 kOpening + kRecipeHeader + row({written, "", "", "", "", "", "", "", "", "", "", "", "No"}) + kClosing);
    }

    // What the grid shows: positions and trimmed texts of the records, or the empty design rows.
    void grid_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Records>("records");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("firstRow");

        // Three records give three rows. The first row shows position "1" and then the thirteen
        // decoded cells.
        QTest::newRow("recipes")
            << "recipes" << Records{hostileRecipe(), plainRecipe(), plainRecipe()} << 3
            << QStringList{"1"} + kHostileRecipeCells;
        // QStringList(14) is fourteen empty strings, because a design row also leaves its position
        // empty.
        QTest::newRow("no recipe") << "recipes" << Records{} << 10 << QStringList(14);
        QTest::newRow("menus") << "menus" << Records{hostileMenu()} << 1
                               << QStringList{"1"} + kHostileMenuCells;
    }

    // Checks the row count, the whole first row as displayed, and the position in the last row.
    void grid()
    {
        QFETCH(QString, kind);
        QFETCH(Records, records);
        QFETCH(int, rows);
        QFETCH(QStringList, firstRow);

        SeamsFixture fx;
        const Spreadsheet::Sheet& sheet = sheetOf(kind);
        if (!records.isEmpty())
            QVERIFY(writeFile(fx.path(sheet.archiveFileName), records.join()));
        SpreadsheetModel model(sheet);
        model.load(fx.path(sheet.archiveFileName));
        QCOMPARE(model.rowCount(), rows);
        QStringList shown;
        for (int c = 0; c < model.columnCount(); ++c)
            shown << model.data(model.index(0, c)).toString();
        QCOMPARE(shown, firstRow);
        // The last row's position equals the row count when there are records. For example, with
        // three recipes, row 2 shows "3". Design rows show nothing there.
        QCOMPARE(model.data(model.index(rows - 1, 0)).toString(), records.isEmpty() ? QString() : QString::number(rows));
    }

    // An archive that fails while it is read keeps the rows read before the failure; the
    // others stay empty, and the caller hears of the failure.
    void readFailure()
    {
        SeamsFixture fx;
        const QString archive = fx.path(QStringLiteral("Ricettario.pro"));
        Records records;
        // Each record is named R1 to R25, so a row's name tells which record filled it.
        for (int i = 1; i <= 25; ++i) {
            QByteArray r = plainRecipe();
            RecipeRecord::setText(r, RecipeRecord::Nome, QStringLiteral("R%1").arg(i));
            records << r;
        }
        QVERIFY(writeFile(archive, records.join()));
        SpreadsheetModel model(Spreadsheet::recipeSheet());
        {
            // The test-support object is scoped to the load alone. The checks below only need the
            // load to stop part way through.
            ReadsFailAfter trouble(1);
            QVERIFY_THROWS_EXCEPTION(ArchiveError, model.load(archive));
        }

        // The grid keeps all 25 rows, even though fewer were filled.
        QCOMPARE(model.rowCount(), 25);
        const int read = model.grid().filledRows();
        // The failure must leave some rows filled and some empty.
        QVERIFY(read > 0 && read < 25);
        // The last filled row holds its own record and its own position.
        QCOMPARE(model.data(model.index(read - 1, 1)).toString(), QStringLiteral("R%1").arg(read));
        QCOMPARE(model.data(model.index(read - 1, 0)).toString(), QString::number(read));
        // The first unfilled row shows neither a name nor a position.
        QCOMPARE(model.data(model.index(read, 0)).toString(), QString());
        QCOMPARE(model.data(model.index(read, 1)).toString(), QString());
    }

    // Which cells accept typing, and that a typed text shows in the grid as typed.
    void editing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("editable");
        // Editability changes column by column within a sheet: the menu's price 2 is read-only,
        // but price 7 and price 9 accept typing.
        QTest::newRow("recipe position") << "recipes" << 0 << false;
        QTest::newRow("recipe name") << "recipes" << 1 << true;
        QTest::newRow("recipe nationality") << "recipes" << 3 << false;
        QTest::newRow("recipe time") << "recipes" << 6 << false;
        QTest::newRow("recipe calories") << "recipes" << 7 << true;
        QTest::newRow("recipe flag") << "recipes" << 13 << true;
        QTest::newRow("menu title") << "menus" << 1 << false;
        QTest::newRow("menu dish 2") << "menus" << 6 << true;
        QTest::newRow("menu price 2") << "menus" << 7 << false;
        QTest::newRow("menu price 7") << "menus" << 17 << true;
        QTest::newRow("menu dish 9") << "menus" << 20 << false;
        QTest::newRow("menu price 9") << "menus" << 21 << true;
        QTest::newRow("menu notes") << "menus" << 25 << true;
    }

    // Nothing is loaded, so row 2 is one of the ten design rows.
    void editing()
    {
        QFETCH(QString, kind);
        QFETCH(int, column);
        QFETCH(bool, editable);
        SpreadsheetModel model(sheetOf(kind));
        const QModelIndex at = model.index(2, column);
        QCOMPARE(bool(model.flags(at) & Qt::ItemIsEditable), editable);
        // setData reports success exactly when the flags allow editing.
        QCOMPARE(model.setData(at, QStringLiteral(" typed ")), editable);
        // The grid keeps the typed text untrimmed; trimming happens only when the file is written,
        // as the "typed cells" row of document shows.
        QCOMPARE(model.data(at).toString(), editable ? QStringLiteral(" typed ") : QString());
    }

    // The office suite opens the file as one sheet with the cells where they belong,
    // markup characters and all.
    void readBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("recipe") << "recipes" << hostileRecipe()
                                << kHostileRecipeCells;
        QTest::newRow("menu") << "menus" << hostileMenu()
                              << kHostileMenuCells;
    }

    void readBack()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, record);
        QFETCH(QStringList, cells);
        // Skipped where the conversion tool is unavailable, since the check needs the real office
        // suite.
        if (!OfficeConvert::available())
            QSKIP("the office suite is not installed (scripts/setup)");

        SeamsFixture fx;
        const Spreadsheet::Sheet& sheet = sheetOf(kind);
        // The archive holds two identical records, so both data rows of the converted table must
        // match the same cells.
        QVERIFY(writeFile(fx.path(sheet.archiveFileName), record + record));
        SpreadsheetModel model(sheet);
        model.load(fx.path(sheet.archiveFileName));
        const QString xls = fx.path(sheet.exportFileName);
        // Writes the export to the sheet's own export file name, which is the file the office
        // suite reads.
        Spreadsheet::save(model.grid(), xls);

        QString error;
        // On failure an empty path comes back, and the error text explains why.
        const QString csv = OfficeConvert::convert(xls, QStringLiteral("csv"), fx.folder(), &error);
        QVERIFY2(!csv.isEmpty(), qPrintable(error));
        // The converted table is read as code-page text.
        const QList<QStringList> table = parseCsv(Cp1252::decode(readFile(csv)));
        QCOMPARE(table.size(), 3); // the header row and the two records
        QStringList headers;
        // Column 0 is the position, which has no exported header, so the expected headers start
        // from column 1.
        for (int c = 1; c < sheet.columns.size(); ++c)
            headers << sheet.columns.at(c).exportHeader;
        QCOMPARE(table.at(0), headers);
        QCOMPARE(table.at(1), cells);
        QCOMPARE(table.at(2), cells);
    }

    // Texts that look like formulas or numbers stay as they were typed, also for a user
    // whose locale writes decimals with a comma.
    void cellsStayText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("locale");
        // The value the control cell, which lacks the text format, reads back as in the given
        // locale.
        QTest::addColumn<QString>("plainCellReads"); // a cell without the text format
        for (const char* kind : {"recipes", "menus"}) {
            // In the C locale the control cell "12,50" is not taken as a number, so it stays as
            // typed.
            QTest::addRow("%s", kind) << kind << "C.UTF-8" << "12,50";
            // Proves the locale reached the office suite: an unformatted "12,50" is a number.
            QTest::addRow("%s, Italian locale", kind) << kind << "it_IT.UTF-8" << "12,5";
        }
    }
    void cellsStayText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, locale);
        QFETCH(QString, plainCellReads);
        if (!OfficeConvert::available())
            QSKIP("the office suite is not installed (scripts/setup)");

        // A formula, a formula with a link, a leading zero, an exponent and a decimal comma: each
        // would change if the office suite read it as a formula or a number.
        const QStringList texts = {QStringLiteral("=1+1"), QStringLiteral("=HYPERLINK(\"https://example.com/\";\"x\")"),
                                   QStringLiteral("0123"), QStringLiteral("1e5"), QStringLiteral("12,50")};
        QByteArray record;
        QList<int> columns; // where the texts show, counted from the first exported column
        if (kind == QLatin1String("menus")) {
            using namespace MenuRecord;
            record = emptyRecord();
            // The fields follow the order of texts, so text i goes to fields[i].
            const Field fields[] = {Titolo, Stagione, Avvertenze, nome(1), prezzo(1)};
            for (int i = 0; i < texts.size(); ++i)
                setText(record, fields[i], texts.at(i));
            // The title, season and warnings are exported first, followed by dish 1's name and
            // then its price.
            columns = {0, 1, 2, 3, 4};
        } else {
            using namespace RecipeRecord;
            record = emptyRecord();
            // In the export the name is cell 0, the course cell 1, the time cell 5, the calories
            // cell 6 and the price cell 8, which gives the column list below.
            const Field fields[] = {Nome, Portata, Calorie, Tempo, Prezzo};
            for (int i = 0; i < texts.size(); ++i)
                setText(record, fields[i], texts.at(i));
            // The cleared flag makes the recipe's last cell "No".
            setFlag(record, false);
            columns = {0, 1, 6, 5, 8};
        }

        SeamsFixture fx;
        const Spreadsheet::Sheet& sheet = sheetOf(kind);
        QVERIFY(writeFile(fx.path(sheet.archiveFileName), record));
        SpreadsheetModel model(sheet);
        model.load(fx.path(sheet.archiveFileName));
        QByteArray file = SheetFile::document(model.grid());
        // One more row, of a cell without the format, shows what the office suite does
        // to such a text in this locale.
        QVERIFY(file.endsWith(kClosing));
        // The extra row's cell has no sdnum format, so it shows what the office suite does to an
        // unformatted "12,50" in this locale.
        file.insert(file.size() - kClosing.size(), "<tr><td style=\"text-align: left;\">12,50</td></tr>");
        const QString xls = fx.path(sheet.exportFileName);
        QVERIFY(writeFile(xls, file));

        QString error;
        const QString csv = OfficeConvert::convert(xls, QStringLiteral("csv"), fx.folder(), &error, locale);
        QVERIFY2(!csv.isEmpty(), qPrintable(error));
        const QList<QStringList> table = parseCsv(Cp1252::decode(readFile(csv)));
        QCOMPARE(table.size(), 3); // the header row, the record and the plain cell
        QStringList shown;
        // value() gives an empty string past the end, so a short row fails the comparison instead
        // of crashing.
        for (int c : std::as_const(columns))
            shown << table.at(1).value(c);
        QCOMPARE(shown, texts);
        QCOMPARE(table.at(2).value(0), plainCellReads);
    }

    // The file written as it is made is the whole file, however many pieces it takes: rows
    // across the pieces' edges, and a typed cell longer than a piece.
    void saveWritesTheWholeFile()
    {
        SeamsFixture fx;
        // 3000 recipe rows make the export span many write pieces.
        const int records = 3000; // about 1.4 MB of rows
        QVERIFY(writeFile(fx.path(QStringLiteral("Ricettario.pro")), (Records(records, hostileRecipe())).join()));
        SpreadsheetModel model(Spreadsheet::recipeSheet());
        model.load(fx.path(QStringLiteral("Ricettario.pro")));
        // Each '&' becomes the five bytes "&amp;", so this one cell is 1.5 MB, larger than a
        // single piece.
        const QString longText = QString(300000, QLatin1Char('&')); // 1.5 MB as entities
        // Model column 12 is exported cell 11, the note. Row 1500 lies in the middle of the rows.
        QVERIFY(model.setData(model.index(1500, 12), longText));
        // An older, shorter export is already there. The byte comparison shows that none of it
        // survives the save.
        QVERIFY(writeFile(fx.path(QStringLiteral("Ricettario.xls")), "earlier export"));

        Spreadsheet::save(model.grid(), fx.path(QStringLiteral("Ricettario.xls")));

        QByteArray typedRow = kHostileRecipeRow;
        // Only the note cell's text changes in the typed row. The flag cell "S\xEC" is a different
        // cell, so the replacement does not touch it.
        typedRow.replace(cell("S\xEC, con scorza"), cell(QByteArray("&amp;").repeated(300000)));
        // Rows 0 to 1499 come first, then the typed row 1500, then the remaining 3000 - 1501 =
        // 1499 rows.
        const QByteArray expected = kOpening + kRecipeHeader + kHostileRecipeRow.repeated(1500) + typedRow
            + kHostileRecipeRow.repeated(records - 1501) + kClosing;
        const QByteArray written = readFile(fx.path(QStringLiteral("Ricettario.xls")));
        // Comparing the sizes first gives a readable failure before the whole byte comparison.
        QCOMPARE(written.size(), expected.size());
        QVERIFY(written == expected);
        // Hidden files are listed too, so any temporary file left by saving would make this fail.
        QCOMPARE(QDir(fx.folder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("Ricettario.pro"), QStringLiteral("Ricettario.xls")}));
    }

    // A large archive is read in parts at once: every row holds its own record, whichever
    // part read it, and after a failure only the rows before it in file order count, even
    // where a later part was read whole.
    void largeArchive_data()
    {
        QTest::addColumn<int>("failing"); // the 0-based record whose read fails; -1: none
        QTest::newRow("read whole") << -1;
        QTest::newRow("fails at the start") << 0;
        QTest::newRow("fails in the first part") << 1234;
        QTest::newRow("fails at a part's first record") << 4000;
        QTest::newRow("fails at the last record") << 7999;
    }

    void largeArchive()
    {
        QFETCH(int, failing);
        using namespace MenuRecord;
        // 8000 records of kSize bytes each.
        const int records = 8000; // 38 MB, read in many parts at once
        QByteArray archiveBytes;
        archiveBytes.reserve(qsizetype(records) * kSize);
        for (int i = 0; i < records; ++i) {
            QByteArray r = emptyRecord();
            setText(r, Titolo, QStringLiteral("Menu %1").arg(i + 1));
            // Dish slots rotate with i, so every dish column is filled somewhere, and each name
            // carries the euro sign.
            setText(r, nome(i % kDishRows + 1), QStringLiteral("Piatto \u20AC %1").arg(i));
            // Note lengths run from 0 to 199, so cell ends shift from row to row.
            setText(r, Note, QString(i % 200, QLatin1Char('n')));
            // The Avvertenze field is written by hand as a length byte followed by the bytes, so
            // it is stored untrimmed. For i = 7 that is 6 bytes ("\t", two blanks, "7", a blank,
            // "\n"), and the grid must show "7".
            const QByteArray blanks = "\t  " + QByteArray::number(i) + " \n";  // stored untrimmed
            r[offset(Avvertenze)] = char(blanks.size());
            std::memcpy(r.data() + offset(Avvertenze) + 1, blanks.constData(), size_t(blanks.size()));
            archiveBytes += r;
        }
        // Each cell as its record stores it: the position, or the field trimmed.
        const Spreadsheet::Sheet& sheet = Spreadsheet::menuSheet();
        // Keeps the archive bytes for the expected values after archiveBytes is cleared below.
        const QByteArray stored = archiveBytes;
        // Column 0 expects the 1-based position. Every other column expects its field read through
        // the sheet's rawText, then trimmed and decoded.
        const auto expected = [&](int r, int c) {
            if (c == 0)
                return QString::number(r + 1);
            const char* record = stored.constData() + qsizetype(r) * kSize;
            return Cp1252::decode(TextRules::trimBytes(sheet.rawText(record, sheet.columns.at(c).field)));
        };

        SeamsFixture fx;
        const QString archive = fx.path(QString::fromLatin1(kFileName));
        QVERIFY(writeFile(archive, archiveBytes));
        archiveBytes.clear();
        // Loads into a bare grid, without the model.
        Spreadsheet::Grid grid(Spreadsheet::menuSheet());
        const auto load = [&] { Spreadsheet::load(archive, grid); };
        if (failing < 0) {
            load();
        } else {
            // The failing byte sits in the middle of the failing record, so whichever read covers
            // that record fails. For record 4000 that is byte 4000 × kSize + kSize / 2.
            s_failingByte = qint64(failing) * kSize + kSize / 2;
            RecordFile::setReadFunction(readFailingAtByte);
            // The scope guard restores the default read function even if the check below returns
            // early.
            const auto restore = qScopeGuard([] { RecordFile::setReadFunction(nullptr); });
            QVERIFY_THROWS_EXCEPTION(ArchiveError, load());
        }

        // The grid keeps one row for each record, filled or not.
        QCOMPARE(grid.rowCount(), records);
        const int filled = grid.filledRows();
        if (failing < 0) {
            QCOMPARE(filled, records);
        } else {
            // The records before the failing one are read in blocks, the failing one's too.
            QVERIFY2(filled <= failing && filled > failing - 64, qPrintable(QString::number(filled)));
        }
        // Every cell of every row is checked, and the first mismatch reports its row and column.
        for (int r = 0; r < records; ++r) {
            for (int c = 0; c < grid.columnCount(); ++c) {
                const QString want = r < filled ? expected(r, c) : QString();
                if (grid.text(r, c) != want)
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2: \"%3\" instead of \"%4\"")
                                         .arg(r).arg(c).arg(grid.text(r, c), want)));
            }
        }
        // Grid column 3 is the warnings, which for the last record are stored as "\t  7999 \n" and
        // shown trimmed.
        QCOMPARE(grid.text(records - 1, 3), failing < 0 ? QString::number(records - 1) : QString());
    }

    // A grid row keeps its cells' ends in 16 bits: a sheet whose fields of one record
    // could hold 64 KiB or more is refused when its grid is made, whatever the build.
    void rowCapacity_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("fieldSize");
        QTest::addColumn<bool>("accepted");
        // 65535 is the largest end that fits in 16 bits.
        QTest::newRow("one field of 65535 bytes") << 1 << 0xFFFF << true;
        // 3 × 21845 = 65535, so three full fields just fit.
        QTest::newRow("three fields of 21845 bytes, 65535 in all") << 3 << 0x5555 << true;
        // One byte more than fits in 16 bits.
        QTest::newRow("one field of 65536 bytes") << 1 << 0x10000 << false;
        QTest::newRow("two fields of 32768 bytes, 65536 in all") << 2 << 0x8000 << false;
    }

    void rowCapacity()
    {
        QFETCH(int, fields);
        QFETCH(int, fieldSize);
        QFETCH(bool, accepted);
        // fieldOfSize is a plain function pointer with no captures, so the field size reaches it
        // through this static.
        s_fieldSize = fieldSize;
        // The sheet is given its archive name, a record size equal to the sum of its fields, a
        // raw-text function, the sheet name, the export name and, filled in below, its columns.
        Spreadsheet::Sheet sheet{QStringLiteral("Grande.pro"), fields * fieldSize, &fieldOfSize,
                                 QStringLiteral("Foglio"), QStringLiteral("Grande.xls"), {}};
        // The position column is read-only and takes its value from the row, not from the record.
        sheet.columns.append({QStringLiteral("colPosizione"), QString(), 50, true, Spreadsheet::kPosition, QString(), 0});
        for (int f = 0; f < fields; ++f)
            sheet.columns.append({QStringLiteral("col%1").arg(f), QString(), 50, false, f, QString(), 50});
        if (!accepted) {
            // The grid's constructor refuses the sheet before any archive is read.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Spreadsheet::Grid{sheet});
            return;
        }
        // Every field full: the last cell ends at the row's last byte and reads back whole.
        SeamsFixture fx;
        const QString archive = fx.path(sheet.archiveFileName);
        // A single record of nothing but 'x' fills every field to its end.
        QVERIFY(writeFile(archive, QByteArray(sheet.recordSize, 'x')));
        Spreadsheet::Grid grid(sheet);
        Spreadsheet::load(archive, grid);
        QCOMPARE(grid.filledRows(), 1);
        // Grid column f shows field f - 1 at full length, so the last cell ends at the row's final
        // byte.
        for (int f = 1; f <= fields; ++f)
            QCOMPARE(grid.text(0, f), QString(fieldSize, QLatin1Char('x')));
    }

private:
    static inline int s_fieldSize = 0;
    // Field f starts at f × s_fieldSize; for example, field 2 of size 0x5555 starts at byte 43690.
    static std::string_view fieldOfSize(const char* record, int field)
    {
        return std::string_view(record + qsizetype(field) * s_fieldSize, size_t(s_fieldSize));
    }

private:
    // A disk that cannot read one byte of the archive: every read that takes it in fails.
    static inline qint64 s_failingByte = -1;
    // Has the same arguments as pread. It fails with EIO when the range [offset, offset + size)
    // contains the failing byte. For example, with byte 1000, a 512-byte read at offset 512 fails,
    // but one at offset 0 does not.
    static ssize_t readFailingAtByte(int fd, char* data, size_t size, off_t offset)
    {
        if (offset <= s_failingByte && s_failingByte < qint64(offset) + qint64(size)) {
            errno = EIO;
            return -1;
        }
        // Any other read goes to the real disk.
        return ::pread(fd, data, size, offset);
    }

    // Comma-separated rows, fields in double quotes where they need them.
    static QList<QStringList> parseCsv(const QString& text)
    {
        QList<QStringList> rows;
        QStringList fields;
        QString field;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                // Inside quotes a doubled quote is one literal quote, and commas and newlines
                // belong to the field.
                if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += c;
                    ++i;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == u'"') {
                // An opening quote starts a quoted part of the field. The quote itself is not
                // kept.
                quoted = true;
            } else if (c == u',') {
                fields << field;
                field.clear();
            } else if (c == u'\n') {
                fields << field;
                field.clear();
                rows << fields;
                fields.clear();
            } else if (c != u'\r') {
                field += c;
            }
        }
        // Keeps a final row that has no trailing newline. A trailing newline adds no empty row.
        if (!field.isEmpty() || !fields.isEmpty())
            rows << (fields << field);
        return rows;
    }
};

// Runs the tests without a GUI application. The moc include is needed because the class with
// Q_OBJECT is declared in this file.
QTEST_GUILESS_MAIN(TstSpreadsheet)
#include "tst_spreadsheet.moc"
