#pragma once
#include "ListLine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the list windows do with their archive and their lines: the criteria search, the
// flagged list, loading the record of a chosen line and find in list. Every pass opens the archive (creating
// it empty when it is missing), reads it in large blocks, a large archive in parts at once
// (PartedScan), decodes only the fields it needs, and closes it again; nothing is kept
// between passes. The lines come out as one pass from the first record to the last gives
// them. Failures to open or read throw ArchiveError.
namespace ListSearch {

// What the operations need to know of one archive file.
struct Archive {
    QString fileName; // in the program folder
    int recordSize;
    const ListLine::Layout* line;
    bool (*isFlagged)(const char* record);
};
const Archive& recipeArchive();
const Archive& menuArchive();

// The lines of one pass with the record position of each, kept as the archive's bytes
// back to back: a list of tens of thousands of lines costs no object per line, and a
// line becomes text only when it is shown, printed or searched.
class Lines {
public:
    qsizetype size() const { return qsizetype(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    // The i-th line in the current order: file order, or list order after sort().
    QString text(qsizetype i) const;
    qint64 position(qsizetype i) const { return m_positions[m_order[size_t(i)]]; }
    QStringList texts() const;
    QList<qint64> positions() const;

    // The record's line, built by `layout` straight into the list's bytes.
    void append(const ListLine::Layout& layout, const char* record, qint64 position);
    // Puts the lines of `other` after these, in its current order, each with its position.
    void append(const Lines& other);
    // Makes room for up to `count` lines of the layout before a pass appends them.
    void reserve(qsizetype count, const ListLine::Layout& layout);
    void clear();
    // Puts the lines in the list's order: their text code unit by code unit, a-z taken as
    // A-Z, a line before the longer ones it begins; equal lines keep the order they
    // arrived in. Lines already in list order stay as they are.
    void sort();

private:
    std::string_view bytes(quint32 arrival) const;

    std::string m_bytes;
    std::vector<quint32> m_ends; // of each line's bytes, in arrival order
    std::vector<qint64> m_positions; // in arrival order
    std::vector<quint32> m_order; // the arrival index of each line, in the current order
    bool m_sorted = true; // m_order is the list's order
};

// The order in which a pass gives its lines: file order, or the list's order, as sort()
// puts them.
enum class Order { File, List };

// One criterion of a search window: the text of its edit, as typed, and its field.
struct Criterion {
    int field;
    QString text;
};

// The criteria that take part: those that are not blank.
int takingPart(const QList<Criterion>& criteria);

// Appends to `lines` the line and record position of each record in which every criterion
// that takes part is found, in file order or in list order (the lines already there and
// the new ones in list order together); with no criterion taking part, the lines of all
// records. A criterion is found when its text as typed, blanks included, occurs in its
// field as stored, untrimmed, with only A-Z folded to a-z on both sides; nothing is found
// in an empty field.
void criteriaSearch(const QString& path, const Archive& archive, const QList<Criterion>& criteria, Lines& lines,
                    Order order = Order::File);

// Appends the line and record position of every flagged record, in the order asked as
// criteriaSearch does. On a failure the lines of the records before it in file order
// stay in `lines`, in the order asked.
void flaggedLines(const QString& path, const Archive& archive, Lines& lines, Order order = Order::File);

// Runs `load` on the record at `position`, the one whose line the user chose. False, with
// nothing loaded, when the archive no longer holds that position.
using LoadAction = std::function<void(const char* record, qint64 position)>;
bool loadRecord(const QString& path, const Archive& archive, qint64 position, const LoadAction& load);

// Find in list. `selected` is the selected line's index or -1. The outcome is the line to
// select (-1: none) and the new last find text; an empty list changes nothing and asks
// for the empty list notice.
struct FindResult {
    bool emptyList = false;
    int selected = -1;
    QString lastFindText;
};
FindResult findInList(const QStringList& lines, int selected, const QString& findText,
                      const QString& lastFindText);

// The last find text of one list window class: shared by all its windows for the life of
// the program.
struct LastFindText {
    QString text;
};

// The notices of the list windows.
QString emptyListNotice();
QString archiveAccessError();

} // namespace ListSearch
