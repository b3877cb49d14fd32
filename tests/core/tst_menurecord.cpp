// The menu record: where each field lies, how a text is stored in its slot and read back,
// what a damaged length byte gives, and the flag field.
#include "core/MenuRecord.h"

#include <QTest>

using MenuRecord::Field;
// Registers Field with Qt's metatype system, which QTest::addColumn<Field> and QFETCH need in
// order to keep it in a data table.
Q_DECLARE_METATYPE(MenuRecord::Field)

class TestMenuRecord : public QObject {
    Q_OBJECT

private slots:
    // Field, its offset and its capacity, as the file holds them.
    void layoutIsTheFileFormat_data()
    {
        // Offsets and capacities are in bytes from the start of the record; a capacity counts text
        // bytes only, not the length byte in front of them.
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("capacity");
        QTest::newRow("Titolo") << MenuRecord::Titolo << 0 << 120;
        // Each slot is one length byte followed by its capacity, so the next field starts at
        // offset + capacity + 1: Titolo's 0 + 120 + 1 gives Stagione's 121, and 121 + 50 + 1 gives
        // Coperto's 172.
        QTest::newRow("Stagione") << MenuRecord::Stagione << 121 << 50;
        QTest::newRow("Coperto") << MenuRecord::Coperto << 172 << 15;
        QTest::newRow("Avvertenze") << MenuRecord::Avvertenze << 188 << 250;
        // The ten dishes form three blocks of ten slots: names from 439 with a stride of 121,
        // descriptions from 1649 with 251, prices from 4159 with 16. Each block ends where the
        // next begins, for example 439 + 121 * 10 = 1649, and the tenth price at 4159 + 16 * 9 =
        // 4303 ends at 4319, where Allergeni starts.
        for (int k = 1; k <= 10; ++k) {
            QTest::addRow("Nome%02d", k) << MenuRecord::nome(k) << 439 + 121 * (k - 1) << 120;
            QTest::addRow("Descrizione%02d", k) << MenuRecord::descrizione(k) << 1649 + 251 * (k - 1) << 250;
            QTest::addRow("Prezzo%02d", k) << MenuRecord::prezzo(k) << 4159 + 16 * (k - 1) << 15;
        }
        QTest::newRow("Allergeni") << MenuRecord::Allergeni << 4319 << 250;
        QTest::newRow("Note") << MenuRecord::Note << 4570 << 250;
        // Segnalato is the flag slot; its capacity of 2 holds the two-byte words checked in
        // flagBytes, and flagBytes reads it to the end of the record.
        QTest::newRow("Segnalato") << MenuRecord::Segnalato << 4821 << 2;
    }
    void layoutIsTheFileFormat()
    {
        QFETCH(Field, field);
        QFETCH(int, offset);
        QFETCH(int, capacity);
        QCOMPARE(MenuRecord::offset(field), offset);
        QCOMPARE(MenuRecord::capacity(field), capacity);
        // A text fills its slot exactly: length byte, then capacity bytes.
        QByteArray r = MenuRecord::emptyRecord();
        // 300 characters exceed every capacity, the largest being 250, so the text is cut to fit.
        // The length byte then equals the capacity, for example 120 for Titolo.
        MenuRecord::setText(r, field, QString(300, QLatin1Char('#')));
        QCOMPARE(uchar(r.at(offset)), uchar(capacity));
        QCOMPARE(r.mid(offset + 1, capacity), QByteArray(capacity, '#'));
        // Counting over the whole record, not only the slot, catches a write that runs past the
        // slot into the next field.
        QCOMPARE(r.count('#'), capacity);
    }

    // Text typed -> length byte and bytes stored -> text read back.
    void storing_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("typed");
        // The stored column holds the length byte followed by the text's bytes in the record's
        // encoding.
        QTest::addColumn<QByteArray>("stored"); // length byte and text
        QTest::addColumn<QString>("readBack");
        // "  Menu di Natale \t" trims to 14 characters, so the length byte is 0x0E.
        QTest::newRow("blanks around are trimmed") << MenuRecord::Titolo << "  Menu di Natale \t"
                                                   << QByteArray("\x0EMenu di Natale") << "Menu di Natale";
        // \x01, newline, carriage return and \x1F are trimmed like blanks, which leaves the 4
        // bytes of "nota".
        QTest::newRow("control characters are trimmed") << MenuRecord::Note << "\x01\nnota\r\x1F"
                                                        << QByteArray("\x04nota") << "nota";
        // The literal is split after "\x04" because 'a' is a hex digit: "\x04a" would be read as
        // one escape.
        QTest::newRow("inner blanks stay") << MenuRecord::Stagione << "a  b" << QByteArray("\x04" "a  b") << "a  b";
        // The size is given explicitly because the const char* constructor stops at the zero byte
        // and would give an empty array.
        QTest::newRow("empty") << MenuRecord::Avvertenze << "" << QByteArray("\x00", 1) << "";
        QTest::newRow("blanks only") << MenuRecord::Avvertenze << " \t " << QByteArray("\x00", 1) << "";
        // The euro sign is the single byte 0x80 in Windows-1252, so "€ 2,50" takes 6 bytes.
        QTest::newRow("euro is one byte 80") << MenuRecord::Coperto << QStringLiteral("€ 2,50")
                                             << QByteArray("\x06\x80 2,50") << QStringLiteral("€ 2,50");
        // The literal splits before 'C' and before the last 'e' because both are hex digits that
        // would extend the escape in front of them. "Crème brûlée" is 12 characters and 12 bytes.
        QTest::newRow("accents in Windows-1252") << MenuRecord::nome(4) << QStringLiteral("Crème brûlée")
                                                 << QByteArray("\x0C" "Cr\xE8me br\xFBl\xE9" "e")
                                                 << QStringLiteral("Crème brûlée");
        // 19 digits are cut to the price slot's 15; the first 15 are kept.
        QTest::newRow("price cut to 15") << MenuRecord::prezzo(10) << "1234567890123456789"
                                         << QByteArray("\x0F" "123456789012345") << "123456789012345";
        // Trimming comes before cutting. The 21 characters trim to exactly 15 digits; cutting
        // first would keep "   123456789012" and trim it to only 12 digits.
        QTest::newRow("cut after trimming") << MenuRecord::Coperto << "   123456789012345   "
                                            << QByteArray("\x0F" "123456789012345") << "123456789012345";
    }
    void storing()
    {
        QFETCH(Field, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QFETCH(QString, readBack);
        QByteArray r = MenuRecord::emptyRecord();
        // A slot that held a longer text before keeps nothing of it.
        MenuRecord::setText(r, field, QString(MenuRecord::capacity(field), QLatin1Char('q')));
        // Because the slot was filled first, this checks that a shorter text leaves no old bytes
        // behind.
        MenuRecord::setText(r, field, typed);
        const int at = MenuRecord::offset(field);
        // The bytes after the stored text, up to the slot's end (capacity + 1 bytes in all), must
        // be zero. For Titolo with "Menu di Natale" that is 121 - 15 = 106 zero bytes.
        QCOMPARE(r.mid(at, stored.size()), stored);
        QCOMPARE(r.mid(at + stored.size(), MenuRecord::capacity(field) + 1 - stored.size()),
                 QByteArray(MenuRecord::capacity(field) + 1 - stored.size(), '\0'));
        // setText writes in place and never changes the record's size.
        QCOMPARE(r.size(), MenuRecord::kSize);
        // trimmedText decodes the slot and trims it, so the read-back equals the text as stored.
        QCOMPARE(MenuRecord::trimmedText(r.constData(), field), readBack);
    }

    // text returns the slot's bytes as they are, while trimmedText strips them. This matters for
    // records whose leading blanks were not removed when they were written.
    void readerTrimsWhatAnotherWriterLeft()
    {
        QByteArray r = MenuRecord::emptyRecord();
        // Nine bytes: length 8, then "  Estate". The space after "\x08" ends the escape.
        r.replace(MenuRecord::offset(MenuRecord::Stagione), 9, QByteArray("\x08  Estate"));
        QCOMPARE(MenuRecord::text(r.constData(), MenuRecord::Stagione), QStringLiteral("  Estate"));
        QCOMPARE(MenuRecord::trimmedText(r.constData(), MenuRecord::Stagione), QStringLiteral("Estate"));
    }

    // A damaged or foreign file: a length byte of 255 in every slot reads as the whole slot
    // and never a byte of the next field.
    void lengthAboveCapacityReadsTheSlotOnly()
    {
        // Every byte of the record is set by the loop below, starting from kSize zero bytes.
        QByteArray r(MenuRecord::kSize, '\0');
        // The loop also covers the flag slot, which gets 255 and a pair of equal letters. That is
        // neither of the flag words, so flag has no value.
        for (int f = 0; f < MenuRecord::FieldCount; ++f) {
            const int at = MenuRecord::offset(Field(f));
            r[at] = char(0xFF);
            // Each slot's text is its own letter, so a byte borrowed from a neighbour shows.
            for (int i = 1; i <= MenuRecord::capacity(Field(f)); ++i)
                r[at + i] = char('A' + f % 26);
        }
        for (int f = 0; f < MenuRecord::FieldCount; ++f) {
            const QString text = MenuRecord::text(r.constData(), Field(f));
            // A length of 255 is limited to the capacity. For example, Coperto reads 15 letters
            // and does not run on into Avvertenze.
            QCOMPARE(text, QString(MenuRecord::capacity(Field(f)), QLatin1Char(char('A' + f % 26))));
        }
        // A flag slot that holds neither word reads as no value, and isFlagged treats that as
        // unticked.
        QVERIFY(!MenuRecord::flag(r.constData()).has_value());
        QVERIFY(!MenuRecord::isFlagged(r.constData()));
    }

    void flagBytes_data()
    {
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QByteArray>("bytes");
        // Length 2, then "Sì" in Windows-1252 (ì is one byte), as the text check below reads it
        // back; unticked stores "No".
        QTest::newRow("ticked") << true << QByteArray("\x02\x53\xEC");
        QTest::newRow("unticked") << false << QByteArray("\x02\x4E\x6F");
    }
    void flagBytes()
    {
        QFETCH(bool, flagged);
        QFETCH(QByteArray, bytes);
        QByteArray r = MenuRecord::emptyRecord();
        MenuRecord::setFlag(r, flagged);
        // mid(4821) runs to the end of the record, so the flag slot's three bytes are the record's
        // last.
        QCOMPARE(r.mid(4821), bytes);
        QCOMPARE(MenuRecord::flag(r.constData()), std::optional<bool>(flagged));
        QCOMPARE(MenuRecord::isFlagged(r.constData()), flagged);
        // text on Segnalato decodes the same bytes as any text field, giving the word itself.
        QCOMPARE(MenuRecord::text(r.constData(), MenuRecord::Segnalato),
                 flagged ? QStringLiteral("Sì") : QStringLiteral("No"));
    }

    // What another writer may have put in the flag slot.
    void flagRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An optional<bool> is folded into an int here so that each row needs a single column.
        QTest::addColumn<int>("expected"); // 1 ticked, 0 unticked, -1 no value
        // A zero length gives an empty text, which is neither word.
        QTest::newRow("zeros") << QByteArray(3, '\0') << -1;
        // The flag read does not trim, so a padded or shortened word gives no value.
        QTest::newRow("Sì padded") << QByteArray("\x02 \x53") << -1; // " S" is not "Sì"
        // The match is case-sensitive.
        QTest::newRow("lower-case no") << QByteArray("\x02no") << -1;
        // Length 1 reads only "S".
        QTest::newRow("length 1 of Sì") << QByteArray("\x01\x53\xEC") << -1;
        // As with the texts, length 255 is limited to the capacity of 2, so the whole word is
        // read.
        QTest::newRow("length 255 of Sì") << QByteArray("\xFF\x53\xEC") << 1;
        QTest::newRow("length 255 of No") << QByteArray("\xFFNo") << 0;
    }
    void flagRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, expected);
        QByteArray r = MenuRecord::emptyRecord();
        // Overwrites only the three bytes of the flag slot.
        r.replace(4821, 3, bytes);
        const std::optional<bool> flag = MenuRecord::flag(r.constData());
        QCOMPARE(flag.has_value() ? int(*flag) : -1, expected);
        // isFlagged is true only when flag holds true; no value counts as unticked.
        QCOMPARE(MenuRecord::isFlagged(r.constData()), expected == 1);
    }

    // Only the text fields are looped over, up to kTextFields; the flag is checked on its own
    // below.
    void zeroRecordReadsAsEmptyTexts()
    {
        const QByteArray r = MenuRecord::emptyRecord();
        for (int f = 0; f < MenuRecord::kTextFields; ++f)
            QCOMPARE(MenuRecord::trimmedText(r.constData(), Field(f)), QString());
        QVERIFY(!MenuRecord::flag(r.constData()).has_value());
    }
};

// QTEST_MAIN provides main. The .moc include brings in the moc output for the Q_OBJECT class
// declared in this .cpp.
QTEST_MAIN(TestMenuRecord)
#include "tst_menurecord.moc"
