// The recipe record: where each field lies, how a text is stored in its slot and read
// back, and the flag field.
#include "core/Cp1252.h"
#include "core/RecipeRecord.h"

#include <QTest>

using RecipeRecord::Field;
// Registers Field as a metatype so that addColumn<Field> and QFETCH(Field, ...) can carry it as a
// test column.
Q_DECLARE_METATYPE(RecipeRecord::Field)

namespace {

// One row name per field, in the order of the Field values, because the data functions pair
// kNames[f] with Field(f).
const char* const kNames[] = {
    "Nome", "Portata", "Nazionalita", "Difficolta", "Vino", "Tempo", "Calorie", "Ingredienti",
    "Preparazione", "Descrizione", "Prezzo", "Fonte", "Servizio", "Note", "Segnalata", "File01",
    "File02", "File03", "Desc01", "Desc02", "Desc03",
};

// The characters of the bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1.
QString highCharacters()
{
    // Converts each of the 32 bytes 0x80 to 0x9F on its own with Cp1252::toUnicode. Storing this
    // string must give back highBytes().
    QString s;
    for (int b = 0x80; b <= 0x9F; ++b)
        s += Cp1252::toUnicode(uchar(b));
    return s;
}

// The raw bytes 0x80 to 0x9F in order. A row takes only the first capacity bytes, so a field that
// holds fewer than 32 expects the string cut short.
QByteArray highBytes()
{
    QByteArray b;
    for (int c = 0x80; c <= 0x9F; ++c)
        b += char(c);
    return b;
}

} // namespace

class TestRecipeRecord : public QObject {
    Q_OBJECT

private slots:
    // Each slot starts where the one before it ends. Nome at 0 with 121 bytes puts Portata at 121,
    // and 121 + 51 puts Nazionalita at 172. The last slot, 12467 + 251, ends at 12718, the record
    // size.
    void layoutIsTheFileFormat_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("slot");
        const int table[][2] = {
            {0, 121}, {121, 51}, {172, 51}, {223, 51}, {274, 51}, {325, 31}, {356, 31},
            {387, 5001}, {5388, 5001}, {10389, 251}, {10640, 16}, {10656, 51}, {10707, 251},
            {10958, 251}, {11209, 3}, {11212, 251}, {11463, 251}, {11714, 251}, {11965, 251},
            {12216, 251}, {12467, 251},
        };
        // The table and kNames are indexed by field number, so both must have at least FieldCount
        // entries.
        for (int f = 0; f < RecipeRecord::FieldCount; ++f)
            QTest::newRow(kNames[f]) << Field(f) << table[f][0] << table[f][1];
    }
    void layoutIsTheFileFormat()
    {
        QFETCH(Field, field);
        QFETCH(int, offset);
        QFETCH(int, slot);
        QCOMPARE(RecipeRecord::kSlots[field].offset, offset);
        QCOMPARE(RecipeRecord::kSlots[field].size, slot);
        QCOMPARE(RecipeRecord::kSize, 12718);
    }

    // Every text field with the texts that matter at its edges. The slot must hold
    // exactly the expected bytes followed by zeros, no byte outside the slot may change,
    // and the text must read back as stored.
    void textIsStoredInItsSlot_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        for (int i = 0; i < RecipeRecord::FieldCount; ++i) {
            const Field f = Field(i);
            // Segnalata holds the flag, not text. It is covered by flagField and
            // flagIsWrittenAsItsThreeBytes.
            if (f == RecipeRecord::Segnalata)
                continue;
            // The capacity + 1 row expects only capacity bytes stored. The capacity row expects
            // the rest of the slot padded with zeros, so the capacity is never more than the slot
            // size.
            const int cap = RecipeRecord::capacity(f);
            auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s %s", kNames[i], what); };
            row("capacity - 1") << f << QString(cap - 1, u'a') << QByteArray(cap - 1, 'a');
            row("capacity") << f << QString(cap, u'b') << QByteArray(cap, 'b');
            row("capacity + 1") << f << QString(cap + 1, u'c') << QByteArray(cap, 'c');
            row("empty") << f << QString() << QByteArray();
            // Storing stops at the NUL, so only "ab" is stored and only "ab" reads back.
            row("embedded NUL") << f << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") << QByteArray("ab");
            row("0x80-0x9F") << f << highCharacters() << highBytes().left(cap);
            // setText keeps leading and trailing blanks, and text() returns them as stored;
            // trimming belongs to trimmedText.
            row("blanks kept") << f << QStringLiteral("  x ") << QByteArray("  x ");
        }
        QTest::newRow("memo of two lines") << RecipeRecord::Ingredienti << QStringLiteral("a\nb")
                                           << QByteArray("a\nb");
        // In Windows-1252, à is the single byte 0xE0.
        QTest::newRow("accent takes one byte") << RecipeRecord::Nazionalita << QStringLiteral("Nazionalità")
                                               << QByteArray("Nazionalit\xE0");
    }
    void textIsStoredInItsSlot()
    {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        const auto slot = RecipeRecord::kSlots[field];

        // Filling with 0xAA makes the zero padding inside the slot, and any byte changed outside
        // it, visible.
        QByteArray record(RecipeRecord::kSize, '\xAA'); // what an earlier record left
        RecipeRecord::setText(record, field, text);

        // For example, "12" in the 16-byte Prezzo slot must be "12" followed by 14 zeros.
        QByteArray expected = stored + QByteArray(slot.size - stored.size(), '\0');
        QCOMPARE(record.mid(slot.offset, slot.size), expected);
        QCOMPARE(record.left(slot.offset), QByteArray(slot.offset, '\xAA'));
        QCOMPARE(record.mid(slot.offset + slot.size),
                 QByteArray(RecipeRecord::kSize - slot.offset - slot.size, '\xAA'));
        // The expected text is decoded from the stored bytes, not taken from the input, because
        // cut and NUL rows read back shorter than they were written.
        QCOMPARE(RecipeRecord::text(record.constData(), field), Cp1252::decode(stored));
    }

    void memoOfTwoLinesIsItsBytes()
    {
        QByteArray record = RecipeRecord::emptyRecord();
        RecipeRecord::setText(record, RecipeRecord::Ingredienti, QStringLiteral("a\nb"));
        // Ingredienti starts at 387. The line feed stays the single byte 0x0A, and the two bytes
        // after "b" are zero.
        QCOMPARE(record.mid(387, 5), QByteArray("\x61\x0A\x62\x00\x00", 5));
    }

    void readingTrimsControlCodesAndStopsAtTheSlot_data()
    {
        QTest::addColumn<QByteArray>("slotBytes"); // Prezzo, 16 bytes
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks, tab, CR LF around")
            << QByteArray(" \t12,50\r\n\0\0\0\0\0\0\0", 16) << QStringLiteral("12,50");
        QTest::newRow("no-break space is not trimmed")
            << QByteArray("\xA0" "5\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16) << QString(QChar(0xA0)) + u'5';
        QTest::newRow("bytes after the NUL are not read")
            << QByteArray("7\0zzzzzzzzzzzzzz", 16) << QStringLiteral("7");
        QTest::newRow("slot without NUL is read whole, not beyond")
            << QByteArray("1234567890123456", 16) << QStringLiteral("1234567890123456");
    }
    void readingTrimsControlCodesAndStopsAtTheSlot()
    {
        QFETCH(QByteArray, slotBytes);
        QFETCH(QString, trimmed);
        QByteArray record = RecipeRecord::emptyRecord();
        record.replace(RecipeRecord::kSlots[RecipeRecord::Prezzo].offset, 16, slotBytes);
        // Fonte starts at 10656 = 10640 + 16, directly after Prezzo. A read that ran past a slot
        // with no NUL would pick up "XYZ".
        record.replace(RecipeRecord::kSlots[RecipeRecord::Fonte].offset, 3, "XYZ"); // the next slot
        QCOMPARE(RecipeRecord::trimmedText(record.constData(), RecipeRecord::Prezzo), trimmed);
    }

    void flagField_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("flag"); // 1 ticked, 0 unticked, -1 no value
        QTest::newRow("Sì") << QByteArray("\x53\xEC\x00", 3) << 1;
        QTest::newRow("No") << QByteArray("\x4E\x6F\x00", 3) << 0;
        QTest::newRow("zeros") << QByteArray(3, '\0') << -1;
        QTest::newRow("blank before Sì") << QByteArray("\x20\x53\xEC", 3) << 1;
        QTest::newRow("lower-case sì") << QByteArray("\x73\xEC\x00", 3) << -1;
        QTest::newRow("Si without accent") << QByteArray("Si\0", 3) << -1;
        QTest::newRow("Sì in UTF-8") << QByteArray("\x53\xC3\xAC", 3) << -1;
        QTest::newRow("Yes") << QByteArray("Yes", 3) << -1;
    }
    void flagField()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, flag);
        QByteArray record = RecipeRecord::emptyRecord();
        // 11209 is Segnalata's offset, and its slot is 3 bytes.
        record.replace(11209, 3, bytes);
        const std::optional<bool> read = RecipeRecord::flag(record.constData());
        // Folds the optional into one number: no value becomes -1, and otherwise the flag becomes
        // 1 or 0.
        QCOMPARE(read.has_value() ? int(*read) : -1, flag);
        // isFlagged is true only for a ticked flag; a field with no value counts as not flagged.
        QCOMPARE(RecipeRecord::isFlagged(record.constData()), flag == 1);
    }

    void flagIsWrittenAsItsThreeBytes()
    {
        QByteArray record(RecipeRecord::kSize, '\xAA');
        RecipeRecord::setFlag(record, true);
        // Reads one byte on each side of the slot, so the surrounding 0xAA bytes show that setFlag
        // writes exactly three bytes, including the closing zero.
        QCOMPARE(record.mid(11208, 5), QByteArray("\xAA\x53\xEC\x00\xAA", 5));
        RecipeRecord::setFlag(record, false);
        QCOMPARE(record.mid(11208, 5), QByteArray("\xAA\x4E\x6F\x00\xAA", 5));
    }
};

QTEST_APPLESS_MAIN(TestRecipeRecord)
#include "tst_reciperecord.moc"
