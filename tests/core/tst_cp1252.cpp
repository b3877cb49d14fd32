// Windows-1252, the code page of the archives: every byte survives a round trip, the
// bytes 0x80-0x9F are not Latin-1, and what the page cannot hold becomes "?".
#include "core/Cp1252.h"

#include <QTest>

class TestCp1252 : public QObject {
    Q_OBJECT

private slots:
    void everyByteComesBackUnchanged()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = Cp1252::decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(Cp1252::encode(text), all);
    }

    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("quotes and dashes") << QStringLiteral("‘’“”–—") << QByteArray("\x91\x92\x93\x94\x96\x97");
        QTest::newRow("oe, S caron, Y diaeresis") << QStringLiteral("œŠŸ") << QByteArray("\x9C\x8A\x9F");
        QTest::newRow("trade mark, ellipsis") << QStringLiteral("™…") << QByteArray("\x99\x85");
        QTest::newRow("unassigned 0x81 keeps its control") << QString(QChar(0x81)) << QByteArray("\x81");
        QTest::newRow("accented Italian") << QStringLiteral("àèéìòù") << QByteArray("\xE0\xE8\xE9\xEC\xF2\xF9");
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << QByteArray("\xA0");
    }
    void characters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1252::encode(text), bytes);
        QCOMPARE(Cp1252::decode(bytes), text);
    }

    void whatThePageCannotHoldBecomesAQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Latin-1 control 0x80 is not the euro") << QString(QChar(0x80)) << QByteArray("?");
        QTest::newRow("Polish l") << QStringLiteral("ł") << QByteArray("?");
        QTest::newRow("arrow among letters") << QStringLiteral("a→b") << QByteArray("a?b");
        // A character outside the basic plane is two UTF-16 units: two bytes, as it is two
        // characters for the edits' limits.
        QTest::newRow("emoji") << QStringLiteral("🍝") << QByteArray("??");
    }
    void whatThePageCannotHoldBecomesAQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1252::encode(text), bytes);
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
