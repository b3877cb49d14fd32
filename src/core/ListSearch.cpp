#include "ListSearch.h"

#include "Cp1252.h"
#include "MenuRecord.h"
#include "RecipeRecord.h"
#include "RecordFile.h"
#include "TextRules.h"

#include <cstring>
#include <string>
#include <string_view>

namespace ListSearch {
namespace {

inline unsigned char lowerByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b;
}

// The criterion or line in the archive's code page. A character that the code page cannot
// hold is never in a decoded field, so such a text can never be found.
bool encodeAll(const QString& text, std::string& out)
{
    out.clear();
    out.reserve(size_t(text.size()));
    for (QChar ch : text) {
        if (!Cp1252::canEncode(ch))
            return false;
        out.push_back(static_cast<char>(Cp1252::fromUnicode(ch)));
    }
    return true;
}

// Whether the lower-cased, non-empty needle occurs in the haystack folded to a-z. On the
// bytes of the archive this is the same as on the decoded text: the code page keeps A-Z
// where ASCII has them and no other byte decodes to A-Z.
bool containsFolded(std::string_view hay, const std::string& needle)
{
    const size_t n = needle.size();
    if (n == 0 || n > hay.size())
        return false;
    const auto first = static_cast<unsigned char>(needle[0]);
    const unsigned char firstUpper = (first >= 'a' && first <= 'z') ? static_cast<unsigned char>(first - 32) : first;
    const char* p = hay.data();
    const size_t last = hay.size() - n;
    for (size_t i = 0; i <= last; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c != first && c != firstUpper)
            continue;
        size_t j = 1;
        while (j < n && lowerByte(p[i + j]) == static_cast<unsigned char>(needle[j]))
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

// A line's bytes as text: Latin-1 with the code page's own characters at 0x80 to 0x9F
// (the euro sign of every recipe line among them).
QString decodeLine(const std::string& bytes)
{
    QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = Cp1252::toUnicode(static_cast<unsigned char>(c.unicode()));
    return text;
}


} // namespace

const Archive& recipeArchive()
{
    static const Archive archive{QString::fromLatin1(RecipeRecord::kFileName), RecipeRecord::kSize,
                                 &ListLine::recipeLayout(), RecipeRecord::isFlagged};
    return archive;
}

const Archive& menuArchive()
{
    static const Archive archive{QString::fromLatin1(MenuRecord::kFileName), MenuRecord::kSize,
                                 &ListLine::menuLayout(), MenuRecord::isFlagged};
    return archive;
}

int takingPart(const QList<Criterion>& criteria)
{
    int n = 0;
    for (const Criterion& c : criteria)
        if (!TextRules::isBlank(c.text))
            ++n;
    return n;
}

QStringList criteriaSearch(const QString& path, const Archive& archive, const QList<Criterion>& criteria,
                           QList<qint64>* positions)
{
    struct Needle {
        int field;
        std::string bytes; // lower-cased
        bool possible;
    };
    QList<Needle> needles;
    for (const Criterion& c : criteria) {
        if (TextRules::isBlank(c.text))
            continue;
        Needle n{c.field, {}, false};
        n.possible = encodeAll(TextRules::lowerAZ(c.text), n.bytes);
        needles.append(std::move(n));
    }

    QStringList lines;
    RecordFile file(path, archive.recordSize);
    const ListLine::RawField raw = archive.line->rawField();
    std::string line;
    file.scan([&](const char* record, qint64 position) {
        for (const Needle& n : needles)
            if (!n.possible || !containsFolded(raw(record, n.field), n.bytes))
                return true;
        archive.line->buildBytes(record, line);
        lines.append(decodeLine(line));
        if (positions)
            positions->append(position);
        return true;
    });
    file.close();
    return lines;
}

void flaggedLines(const QString& path, const Archive& archive, QStringList& lines, QList<qint64>* positions)
{
    RecordFile file(path, archive.recordSize);
    std::string line;
    file.scan([&](const char* record, qint64 position) {
        if (archive.isFlagged(record)) {
            archive.line->buildBytes(record, line);
            lines.append(decodeLine(line));
            if (positions)
                positions->append(position);
        }
        return true;
    });
    file.close();
}

bool loadRecord(const QString& path, const Archive& archive, qint64 position, const LoadAction& load)
{
    QByteArray record;
    {
        RecordFile file(path, archive.recordSize);
        if (position < 1 || position > file.count()) {
            file.close();
            return false;
        }
        file.seek(position - 1);
        file.read(record);
        file.close();
    }
    load(record.constData(), position);
    return true;
}

FindResult findInList(const QStringList& lines, int selected, const QString& findText,
                      const QString& lastFindText)
{
    FindResult result;
    if (lines.isEmpty()) {
        result.emptyList = true;
        result.selected = selected;
        result.lastFindText = lastFindText;
        return result;
    }
    const int last = int(lines.size()) - 1;
    if (selected < 0 || selected > last)
        selected = 0;

    const QString s = TextRules::lowerAZ(findText);
    // An empty text occurs nowhere.
    auto occurs = [&](int i) { return !s.isEmpty() && TextRules::lowerAZ(lines.at(i)).contains(s); };

    int start;
    bool hit;
    if (s == lastFindText) {
        start = selected; // the selected line is tested last
        hit = false;
    } else {
        start = 0;
        hit = occurs(0);
    }
    int i = start;
    while (!hit) {
        ++i;
        if (i > last)
            i = 0;
        hit = occurs(i);
        if (i == start)
            break;
    }
    result.selected = hit ? i : selected;
    result.lastFindText = s;
    return result;
}

QString emptyListNotice()
{
    return QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
}

QString archiveAccessError()
{
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione "
                          "del programma.");
}

} // namespace ListSearch
