#include "Spreadsheet.h"

#include "Cp1252.h"
#include "MenuRecord.h"
#include "PartedScan.h"
#include "RecipeRecord.h"
#include "RecordFile.h"
#include "SafeFile.h"
#include "TextRules.h"


#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

#include <sys/mman.h>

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

// Whether any of eight bytes is a markup character ("&", "<" or ">"): a byte equal to
// one of them turns to zero under the exclusive or, and the subtraction finds the zero.
bool holdsMarkup(quint64 eight)
{
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    const auto holds = [eight](unsigned char c) {
        const quint64 y = eight ^ (ones * c);
        return (y - ones) & ~y & highs;
    };
    return (holds('&') | holds('<') | holds('>')) != 0;
}

char* putEscaped(char* p, std::string_view bytes)
{
    const char* s = bytes.data();
    const char* const end = s + bytes.size();
    if (bytes.size() >= 8) {
        // Most texts hold no markup character: they are copied eight bytes at a time, the
        // last eight overlapping those before them, and byte by byte only from the first
        // eight that hold one.
        quint64 eight;
        const char* const lastEight = end - 8;
        for (; s <= lastEight; s += 8, p += 8) {
            std::memcpy(&eight, s, 8);
            if (holdsMarkup(eight))
                break;
            std::memcpy(p, &eight, 8);
        }
        if (s > lastEight) {
            std::memcpy(&eight, lastEight, 8);
            if (!holdsMarkup(eight)) {
                std::memcpy(p - (s - lastEight), &eight, 8);
                return p + (end - s);
            }
        }
    }
    for (; s < end; ++s) {
        switch (*s) {
        case '&': p = std::copy_n("&amp;", 5, p); break;
        case '<': p = std::copy_n("&lt;", 4, p); break;
        case '>': p = std::copy_n("&gt;", 4, p); break;
        default: *p++ = *s;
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

// The most the sheet's fields of one record can hold: each field's text as it reads from
// a record with no end mark and every length at its largest.
qsizetype rowCapacity(const Sheet& sheet)
{
    const std::string full(size_t(sheet.recordSize), '\xFF');
    qsizetype n = 0;
    for (const Column& column : sheet.columns)
        if (column.field != kPosition)
            n += qsizetype(sheet.rawText(full.data(), column.field).size());
    return n;
}

// The file's bytes gathered in one buffer that is handed on whenever the next piece would
// not fit, and used again.
class Pieces {
public:
    using Sink = std::function<void(const char* data, qsizetype size)>;
    explicit Pieces(Sink sink) : m_sink(std::move(sink)), m_buffer(kSize) {}

    // Room for at least `size` bytes, to be filled and then handed back with took().
    char* room(qsizetype size)
    {
        if (m_used + size > qsizetype(m_buffer.size())) {
            flush();
            if (size > qsizetype(m_buffer.size()))
                m_buffer.resize(size_t(size)); // a row typed longer than a whole piece
        }
        return m_buffer.data() + m_used;
    }
    void took(const char* end) { m_used = end - m_buffer.data(); }
    void append(QByteArrayView bytes) { took(std::copy_n(bytes.data(), bytes.size(), room(bytes.size()))); }
    void flush()
    {
        if (m_used > 0)
            m_sink(m_buffer.data(), m_used);
        m_used = 0;
    }

private:
    static constexpr qsizetype kSize = qsizetype(1) << 20;
    Sink m_sink;
    std::vector<char> m_buffer;
    qsizetype m_used = 0;
};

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

Grid::Grid(const Sheet& sheet)
    : m_sheet(&sheet), m_fields(int(sheet.columns.size()) - 1), m_rowCapacity(rowCapacity(sheet))
{
    // A cell's end is kept in 16 bits from its row's start.
    if (m_rowCapacity > 0xFFFF)
        throw std::invalid_argument("the sheet's fields of one record can hold more than a grid row keeps");
    for (int c = 1; c <= m_fields; ++c)
        m_fieldIds.push_back(sheet.columns.at(c).field);
}

void Grid::reset(int rows)
{
    m_rows = rows;
    m_filled = 0;
    m_bytes.reset();
    m_rowStarts = {};
    m_ends.reset();
    m_typed.clear();
}

void Grid::prepareRows(int rows)
{
    reset(rows);
    allocate();
}

void Grid::allocate()
{
    // Room for every record at once: growing would copy what was read, more than once,
    // and hold the old copy and the new one together for a while.
    const size_t bytes = size_t(m_rows) * size_t(m_rowCapacity);
    m_bytes = std::make_unique_for_overwrite<char[]>(bytes);
    // What is written of that room comes in large huge pages where the system offers them:
    // a fresh page for every 4 KiB would cost a fault each, more than the copy into it.
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(m_bytes.get()) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(m_bytes.get()) + bytes) & ~(kHugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // only a wish
    m_ends = std::make_unique_for_overwrite<quint16[]>(size_t(m_rows) * size_t(m_fields));
    m_rowStarts.assign(size_t(m_rows), 0);
}

void Grid::fillRow(int row, const char* record, char*& at)
{
    Q_ASSERT(row < m_rows);
    char* const start = at;
    quint16* const ends = m_ends.get() + cellIndex(row, 1);
    for (int c = 0; c < m_fields; ++c) {
        const std::string_view bytes = TextRules::trimBytes(m_sheet->rawText(record, m_fieldIds[size_t(c)]));
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
        ends[c] = quint16(at - start);
    }
    m_rowStarts[size_t(row)] = start - m_bytes.get();
}

std::string_view Grid::stored(int row, int column) const
{
    if (row >= m_filled)
        return {};
    const quint16* ends = m_ends.get() + cellIndex(row, 1);
    const quint16 begin = column == 1 ? 0 : ends[column - 2];
    return {m_bytes.get() + m_rowStarts[size_t(row)] + begin, size_t(ends[column - 1] - begin)};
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

qsizetype Grid::rowTextBound(int row) const
{
    qsizetype n = 0;
    if (row < m_filled)
        n = m_ends[size_t(cellIndex(row, m_fields))];
    if (!m_typed.isEmpty()) {
        for (int c = 1; c <= m_fields; ++c) {
            const auto typed = m_typed.constFind(cellIndex(row, c));
            if (typed != m_typed.constEnd())
                n += typed->size(); // one byte a character at most in the code page
        }
    }
    return n;
}

void load(const QString& path, Grid& grid)
{
    grid.reset(kDesignRows);
    RecordFile file(path, grid.sheet().recordSize);
    const qint64 count = file.count();
    if (count == 0) {
        file.close();
        return;
    }
    const int rows = int(qMin<qint64>(count, std::numeric_limits<int>::max()));
    grid.prepareRows(rows);
    // Each part into its own rows, so their number costs nothing.
    const std::vector<PartedScan::Part> parts = PartedScan::split(rows, grid.sheet().recordSize, file.inMemory());
    std::vector<int> filled(parts.size(), 0); // the rows each part filled
    const PartedScan::Outcome outcome = PartedScan::runParts(parts.size(), [&](std::size_t p) {
        const PartedScan::Part& part = parts[p];
        char* at = grid.partStart(int(part.first));
        // A record's position is its row + 1.
        file.scanPart(part.first, part.records, [&](const char* record, qint64 position) {
            grid.fillRow(int(position - 1), record, at);
            ++filled[p];
            return true;
        });
    });
    // The rows count as filled up to the first part that failed, so that what the user sees
    // is what was read before the failure in file order, as when the archive is read from
    // its start to its end.
    int filledRows = 0;
    for (std::size_t p = 0; p < parts.size() && p <= outcome.whole; ++p)
        filledRows += filled[p];
    grid.setFilledRows(filledRows);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    file.close();
}

namespace {

// The export file, handed to `pieces` from its first byte to its last.
void write(const Grid& grid, Pieces& pieces)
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

    pieces.append(out);

    // The rows are most of the file: each is written straight into room for the longest
    // it can be.
    static constexpr QByteArrayView rowOpen = "<tr>";
    static constexpr QByteArrayView rowClose = "</tr>";
    // Every cell carries the text format: an office suite would otherwise read a text
    // such as "=1+1", "0123" or "12,50" as a formula or a number.
    static constexpr QByteArrayView cellOpen = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
    static constexpr QByteArrayView cellClose = "</td>";
    const int cells = grid.columnCount() - 1;
    const qsizetype rowMarkup = rowOpen.size() + rowClose.size() + cells * (cellOpen.size() + cellClose.size());
    for (int r = 0; r < grid.rowCount(); ++r) {
        char* p = pieces.room(rowMarkup + kEscapedGrowth * grid.rowTextBound(r));
        p = put(p, rowOpen);
        for (int c = 1; c <= cells; ++c) {
            p = put(p, cellOpen);
            p = grid.putCell(p, r, c);
            p = put(p, cellClose);
        }
        p = put(p, rowClose);
        pieces.took(p);
    }

    out.clear();
    out += "</table>";
    out += "</body>";
    out += "</html>";
    pieces.append(out);
    pieces.flush();
}

} // namespace

void save(const Grid& grid, const QString& path)
{
    SafeFile::Writer file(path);
    Pieces pieces([&file](const char* data, qsizetype size) { file.append(data, size); });
    write(grid, pieces);
    file.commit();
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
    return TextRules::joinNotice({QStringLiteral("Attenzione: il sistema non permette di esportare i dati."),
                                  QStringLiteral("Accertarsi che il file di Excel non sia già aperto.")});
}

} // namespace Spreadsheet
