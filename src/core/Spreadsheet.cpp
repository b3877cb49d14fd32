#include "Spreadsheet.h"

#include "Cp1252.h"
#include "MenuRecord.h"
#include "RecipeRecord.h"
#include "RecordFile.h"
#include "TextRules.h"

#include <algorithm>
#include <limits>

namespace Spreadsheet {
namespace {

std::string_view recipeText(const char* record, int field)
{
    return RecipeRecord::rawText(record, RecipeRecord::Field(field));
}

std::string_view menuText(const char* record, int field)
{
    return MenuRecord::rawText(record, MenuRecord::Field(field));
}

Column positionColumn()
{
    return {QStringLiteral("colNum"), QStringLiteral("N."), 60, true, kPosition, QString(), 0};
}

// The longest a text can grow when its markup characters become entities ("&" -> "&amp;").
constexpr qsizetype kEscapedGrowth = 5;

char* putEscaped(char* p, std::string_view bytes)
{
    for (const char c : bytes) {
        switch (c) {
        case '&': p = std::copy_n("&amp;", 5, p); break;
        case '<': p = std::copy_n("&lt;", 4, p); break;
        case '>': p = std::copy_n("&gt;", 4, p); break;
        default: *p++ = c;
        }
    }
    return p;
}

char* put(char* p, QByteArrayView bytes)
{
    return std::copy_n(bytes.data(), bytes.size(), p);
}

void appendText(QByteArray& out, const QString& text)
{
    out += Cp1252::encode(text); // a character the code page lacks becomes "?"
}

} // namespace

const Sheet& recipeSheet()
{
    using namespace RecipeRecord;
    static const Sheet sheet{
        QString::fromLatin1(kFileName), kSize, recipeText, QStringLiteral("Archivio Ricette"),
        QStringLiteral("Ricettario.xls"),
        {
            positionColumn(),
            {QStringLiteral("colNome"), QStringLiteral("Nome ricetta"), 300, false, Nome, QStringLiteral("Nome ricetta"), 300},
            {QStringLiteral("colPortata"), QStringLiteral("Portata"), 200, false, Portata, QStringLiteral("Portata"), 250},
            {QStringLiteral("colNazionalita"), QStringLiteral("Nazionalità"), 200, true, Nazionalita, QStringLiteral("Nazionalità"), 250},
            {QStringLiteral("colDifficolta"), QStringLiteral("Difficoltà"), 200, true, Difficolta, QStringLiteral("Difficoltà"), 250},
            {QStringLiteral("colVino"), QStringLiteral("Vino o bevanda abbinata"), 200, true, Vino, QStringLiteral("Vino o bevanda abbinata"), 250},
            {QStringLiteral("colTempo"), QStringLiteral("Tempo occorrente"), 150, true, Tempo, QStringLiteral("Tempo occorrente"), 200},
            {QStringLiteral("colCalorie"), QStringLiteral("Calorie"), 150, false, Calorie, QStringLiteral("Calorie"), 200},
            {QStringLiteral("colDescrizione"), QStringLiteral("Descrizione per menu"), 300, false, Descrizione, QStringLiteral("Descrizione per menu"), 350},
            {QStringLiteral("colPrezzo"), QStringLiteral("Prezzo"), 150, false, Prezzo, QStringLiteral("Prezzo porzione"), 200},
            {QStringLiteral("colFonte"), QStringLiteral("Fonte ricetta"), 200, false, Fonte, QStringLiteral("Fonte ricetta"), 250},
            {QStringLiteral("colServizio"), QStringLiteral("Servizio in tavola"), 300, false, Servizio, QStringLiteral("Servizio in tavola"), 350},
            {QStringLiteral("colNote"), QStringLiteral("Note"), 300, false, Note, QStringLiteral("Note"), 350},
            {QStringLiteral("colSegnalata"), QStringLiteral("Segnalata"), 120, false, Segnalata, QStringLiteral("Segnalata"), 150},
        }};
    return sheet;
}

const Sheet& menuSheet()
{
    using namespace MenuRecord;
    static const Sheet sheet = [] {
        Sheet s{QString::fromLatin1(kFileName), kSize, menuText, QStringLiteral("Riepilogo Menu"),
                QStringLiteral("Menu.xls"),
                {
                    positionColumn(),
                    {QStringLiteral("colTitolo"), QStringLiteral("Titolo menu"), 250, true, Titolo, QStringLiteral("Titolo menu"), 250},
                    {QStringLiteral("colStagione"), QStringLiteral("Stagione"), 200, true, Stagione, QStringLiteral("Stagione"), 250},
                    {QStringLiteral("colAvvertenze"), QStringLiteral("Avvertenze"), 250, true, Avvertenze, QStringLiteral("Avvertenze"), 300},
                }};
        // The dish rows side by side: which of their cells accept typing follows no rule,
        // so it is listed row by row (name, price).
        constexpr bool readOnly[kDishRows][2] = {
            {true, true}, {false, true}, {true, true}, {true, true}, {true, true},
            {false, true}, {false, false}, {false, false}, {true, false}, {true, true},
        };
        for (int row = 1; row <= kDishRows; ++row) {
            const QString n = QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
            const QString dish = QStringLiteral("Nome pietanza %1").arg(row);
            s.columns.append({QStringLiteral("colNome") + n, dish, 250, readOnly[row - 1][0], nome(row), dish, 250});
            s.columns.append({QStringLiteral("colPrezzo") + n, QStringLiteral("Prezzo"), 150, readOnly[row - 1][1],
                              prezzo(row), QStringLiteral("Prezzo"), 200});
        }
        s.columns.append({QStringLiteral("colAllergeni"), QStringLiteral("Indicazioni su allergeni"), 300, false,
                          Allergeni, QStringLiteral("Indicazioni su allergeni"), 300});
        s.columns.append({QStringLiteral("colNote"), QStringLiteral("Note a piè pagina"), 300, false, Note,
                          QStringLiteral("Note a piè pagina"), 300});
        return s;
    }();
    return sheet;
}

Grid::Grid(const Sheet& sheet) : m_sheet(&sheet), m_fields(int(sheet.columns.size()) - 1) {}

void Grid::reset(int rows)
{
    m_rows = rows;
    m_filled = 0;
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_ends.clear();
    m_ends.shrink_to_fit();
    m_typed.clear();
}

qsizetype Grid::storedBytes() const
{
    return qsizetype(m_bytes.size());
}

void Grid::fillNext(const char* record)
{
    Q_ASSERT(m_filled < m_rows);
    if (m_ends.empty())
        m_ends.reserve(size_t(m_rows) * size_t(m_fields));
    for (int c = 1; c <= m_fields; ++c) {
        const std::string_view bytes = TextRules::trimBytes(m_sheet->rawText(record, m_sheet->columns.at(c).field));
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        m_ends.push_back(qsizetype(m_bytes.size()));
    }
    ++m_filled;
}

std::string_view Grid::stored(int row, int column) const
{
    if (row >= m_filled)
        return {};
    const qsizetype i = cellIndex(row, column);
    const qsizetype begin = i == 0 ? 0 : m_ends[size_t(i - 1)];
    return {m_bytes.data() + begin, size_t(m_ends[size_t(i)] - begin)};
}

QString Grid::text(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column > m_fields)
        return {};
    if (column == 0)
        return row < m_filled ? QString::number(row + 1) : QString();
    const auto typed = m_typed.constFind(cellIndex(row, column));
    if (typed != m_typed.constEnd())
        return *typed;
    return Cp1252::decode(stored(row, column));
}

void Grid::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_rows || column < 1 || column > m_fields)
        return;
    m_typed.insert(cellIndex(row, column), text);
}

char* Grid::putCell(char* p, int row, int column) const
{
    const auto typed = m_typed.isEmpty() ? m_typed.constEnd() : m_typed.constFind(cellIndex(row, column));
    if (typed == m_typed.constEnd())
        return putEscaped(p, stored(row, column));
    const QByteArray bytes = Cp1252::encode(TextRules::trim(*typed));
    return putEscaped(p, std::string_view(bytes.constData(), size_t(bytes.size())));
}

qsizetype Grid::typedLength() const
{
    qsizetype n = 0;
    for (const QString& text : m_typed)
        n += text.size();
    return n;
}

void load(const QString& path, Grid& grid)
{
    grid.reset(kDesignRows);
    const Sheet& sheet = grid.sheet();
    RecordFile file(path, sheet.recordSize);
    const qint64 count = file.count();
    if (count == 0) {
        file.close();
        return;
    }
    grid.reset(int(qMin<qint64>(count, std::numeric_limits<int>::max())));
    // The archive is read in file order, so a record's position is its row + 1.
    file.scan([&](const char* record, qint64) {
        if (grid.filledRows() >= grid.rowCount())
            return false;
        grid.fillNext(record);
        return true;
    });
    file.close();
}

QByteArray document(const Grid& grid)
{
    const Sheet& sheet = grid.sheet();
    QByteArray out;
    out += "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\">";
    out += "<head>";
    out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">";
    out += "<!--[if gte mso 9]><xml>";
    out += "<x:ExcelWorkbook>";
    out += "<x:ExcelWorksheets>";
    out += "<x:ExcelWorksheet>";
    out += "<x:Name>";
    appendText(out, sheet.worksheetName);
    out += "</x:Name>";
    out += "<x:WorksheetOptions>";
    out += "<x:Selected/>";
    out += "<x:Panes>";
    out += "<x:Pane>";
    out += "<x:Number>1</x:Number>";
    out += "<x:ActiveRow>3</x:ActiveRow>";
    out += "</x:Pane>";
    out += "</x:Panes>";
    out += "<x:ProtectContents>False</x:ProtectContents>";
    out += "<x:ProtectObjects>False</x:ProtectObjects>";
    out += "<x:ProtectScenarios>False</x:ProtectScenarios>";
    out += "</x:WorksheetOptions>";
    out += "</x:ExcelWorksheet>";
    out += "</x:ExcelWorksheets>";
    out += "</x:ExcelWorkbook>";
    out += "</xml><![endif]-->";
    out += "</head>";
    out += "<body>";
    out += "<table x:str>";

    out += "<tr>";
    for (int c = 1; c < grid.columnCount(); ++c) {
        const Column& column = sheet.columns.at(c);
        out += "<td style=\"text-align: left; font-weight: bold;\" width=";
        out += QByteArray::number(column.exportWidth);
        out += ">";
        appendText(out, column.exportHeader);
        out += "</td>";
    }
    out += "</tr>";

    // The rows are most of the file: written straight into room reserved for the longest
    // they can be, then cut to what they took.
    static constexpr QByteArrayView rowOpen = "<tr>";
    static constexpr QByteArrayView rowClose = "</tr>";
    static constexpr QByteArrayView cellOpen = "<td style=\"text-align: left;\">";
    static constexpr QByteArrayView cellClose = "</td>";
    const int cells = grid.columnCount() - 1;
    const qsizetype head = out.size();
    const qsizetype room = qsizetype(grid.rowCount()) * (rowOpen.size() + rowClose.size()
                                                         + cells * (cellOpen.size() + cellClose.size()))
        + kEscapedGrowth * (grid.storedBytes() + grid.typedLength());
    out.resize(head + room);
    char* p = out.data() + head;
    for (int r = 0; r < grid.rowCount(); ++r) {
        p = put(p, rowOpen);
        for (int c = 1; c <= cells; ++c) {
            p = put(p, cellOpen);
            p = grid.putCell(p, r, c);
            p = put(p, cellClose);
        }
        p = put(p, rowClose);
    }
    out.resize(p - out.constData());

    out += "</table>";
    out += "</body>";
    out += "</html>";
    return out;
}

QString exportQuestion()
{
    return TextRules::joinParagraphs(
        {QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di "
                        "schede presenti in archivio."),
         QStringLiteral("Si vuole esportare i dati adesso?")});
}

QString exportDone()
{
    return TextRules::joinParagraphs({QStringLiteral("Le schede in archivio sono state esportate con successo."),
                                      QStringLiteral("Si vuole aprire il file di Excel?")});
}

QString exportFailure()
{
    return QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                          "Accertarsi che il file di Excel non sia già aperto.");
}

} // namespace Spreadsheet
