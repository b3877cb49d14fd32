// The password cipher: round trips over everything it can hold, the exact digits of
// installed files, and what a damaged stored value does.
#include "core/Crypt.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Builds a string holding each UTF-16 code from `from` to `to`, both ends included, one character
// apiece: codes(0, 127) gives 128 characters and codes(1, 255) gives 255, the most canHold
// accepts.
QString codes(int from, int to)
{
    QString s;
    for (int c = from; c <= to; ++c)
        s += QChar(char16_t(c));
    return s;
}

} // namespace

class TestCrypt : public QObject {
    Q_OBJECT

private slots:
    // The rows cover the empty string, every code from 0 to 255 split over two rows, and the
    // 255-character limit, once with varied characters and once with a single one repeated.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("default password") << "POMODOROSALATO";
        QTest::newRow("blanks and punctuation") << " a b;c=d[e] ";
        QTest::newRow("accents and euro byte") << QString::fromUtf8("CAFFÈ àÿ") + QChar(0x80);
        QTest::newRow("codes 0 to 127") << codes(0, 127);
        QTest::newRow("codes 128 to 255") << codes(128, 255);
        QTest::newRow("255 characters") << codes(1, 255);
        QTest::newRow("255 equal characters") << QString(255, QLatin1Char('Z'));
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        const QString digits = TCrypt::Encripta(text);
        // Each character becomes two digits: "ABC" gives the six digits of the "short" row below.
        QCOMPARE(digits.size(), text.size() * 2);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(digits).hasMatch());
        QCOMPARE(TCrypt::Encripta(text), digits); // the key starts afresh at every call
        QCOMPARE(TCrypt::Desencripta(digits), text);
        // Reading also takes lower-case digits, although writing gives only upper case.
        QCOMPARE(TCrypt::Desencripta(digits.toLower()), text);
        QVERIFY(TCrypt::canHold(text));
    }

    // Every single code, alone: nothing in the key sequence hides a byte.
    void everyCodeAlone()
    {
        for (int c = 0; c <= 255; ++c) {
            const QString text{QChar(char16_t(c))};
            QCOMPARE(TCrypt::Desencripta(TCrypt::Encripta(text)), text);
        }
    }

    // Installed files hold these digits: changing a constant would lock every user out.
    void installedDigitsStayTheSame_data()
    {
        // The digits are checked both ways: Encripta must still write them and Desencripta must
        // still read them.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        QTest::newRow("default password") << "POMODOROSALATO" << "3CDCBF30C024B47942DA6C050222";
        QTest::newRow("short") << "ABC" << "2D9EC1";
        QTest::newRow("accented") << QString::fromUtf8("CAFFÈ") << "2F598DACE6";
    }
    void installedDigitsStayTheSame()
    {
        QFETCH(QString, text);
        QFETCH(QString, digits);
        QCOMPARE(TCrypt::Encripta(text), digits);
        QCOMPARE(TCrypt::Desencripta(digits), text);
    }

    // A pair holding anything but two ASCII hexadecimal digits throws. An odd last character is
    // dropped whatever it is, so "2D9EC1Z" and "2D9EC1F" both read as "ABC", and a lone character
    // gives the empty string.
    void malformedInput_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("text"); // when it does not fail
        QTest::newRow("non-hexadecimal pair") << "2DZZC1" << true << QString();
        QTest::newRow("bad first pair") << "G19EC1" << true << QString();
        QTest::newRow("blank inside a pair") << "2D 9C1" << true << QString();
        QTest::newRow("sign inside a pair") << "+D9EC1" << true << QString();
        QTest::newRow("full-width digit") << QString::fromUtf8("2D９EC1") << true << QString();
        QTest::newRow("odd length, bad last character") << "2D9EC1Z" << false << "ABC";
        QTest::newRow("odd length, good last character") << "2D9EC1F" << false << "ABC";
        QTest::newRow("single character") << "Z" << false << QString();
        QTest::newRow("lower-case digits") << "2d9ec1" << false << "ABC";
        QTest::newRow("mixed case digits") << "2d9Ec1" << false << "ABC";
    }
    void malformedInput()
    {
        QFETCH(QString, digits);
        QFETCH(bool, fails);
        QFETCH(QString, text);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(ConversionError, TCrypt::Desencripta(digits));
            // The same call is caught again as std::exception, so a caller that catches only the
            // standard base also sees the failure.
            QVERIFY_THROWS_EXCEPTION(std::exception, TCrypt::Desencripta(digits));
        } else {
            QCOMPARE(TCrypt::Desencripta(digits), text);
        }
    }

    // What the cipher cannot give back: more than its 255 characters, or one above
    // U+00FF, whose low byte alone is enciphered.
    void whatItCannotHold_data()
    {
        // canHold allows up to 255 characters, each at most U+00FF. The euro sign fails even
        // though Windows-1252 has a byte for it, because the cipher works on UTF-16 code units.
        // The U+0080 in the round-trip rows is that code unit, not the euro.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holds");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("255 characters") << QString(255, QLatin1Char('A')) << true;
        QTest::newRow("256 characters") << QString(256, QLatin1Char('A')) << false;
        QTest::newRow("U+00FF") << QString(QChar(0xFF)) << true;
        QTest::newRow("U+0100") << QString(QChar(0x100)) << false;
        QTest::newRow("euro sign U+20AC") << QString::fromUtf8("PIZZA€") << false;
    }
    void whatItCannotHold()
    {
        QFETCH(QString, text);
        QFETCH(bool, holds);
        QCOMPARE(TCrypt::canHold(text), holds);
    }
};

// Runs with a core application and no window system.
QTEST_GUILESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
