// One value of the RTF recipe card: what is text stays text, line breaks stay line breaks,
// and the code page holds every byte.
#include "core/RecipeRtf.h"

#include <QTest>

class TestRecipeRtf : public QObject {
    Q_OBJECT
private slots:
    void value_data();
    void value();
    void missingValuesAreEmpty();
};

void TestRecipeRtf::value_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");

    QTest::newRow("plain") << "Pasta e fagioli" << QByteArray("Pasta e fagioli");
    // Each brace and each backslash gets a backslash before it.
    QTest::newRow("braces and backslashes") << "{a}\\b\\{" << QByteArray("\\{a\\}\\\\b\\\\\\{");
    // A break becomes the control word \line followed by one space, which ends the control word.
    QTest::newRow("LF") << "uno\ndue" << QByteArray("uno\\line due");
    QTest::newRow("CR LF is one break") << "uno\r\ndue" << QByteArray("uno\\line due");
    QTest::newRow("CR alone") << "uno\rdue" << QByteArray("uno\\line due");
    // CR LF counts as one break, but LF CR counts as two.
    QTest::newRow("LF CR is two breaks") << "uno\n\rdue" << QByteArray("uno\\line \\line due");
    QTest::newRow("empty lines kept") << "uno\r\n\r\ndue" << QByteArray("uno\\line \\line due");
    QTest::newRow("Unicode separators") << QString("uno") + QChar(0x2028) + "due" + QChar(0x2029) + "tre"
                                        << QByteArray("uno\\line due\\line tre");
    // One space after \line closes the control word, so the text's two blanks appear as three
    // spaces.
    QTest::newRow("a blank after a break stays") << "uno\n  due" << QByteArray("uno\\line   due");
    QTest::newRow("code page letters") << "Sì, € 3 «caldo»" << QByteArray("S\xEC, \x80 3 \xAB" "caldo\xBB");
    // Characters outside Windows-1252 become '?'.
    QTest::newRow("beyond the code page") << "≈ 400 ł" << QByteArray("? 400 ?");
    QTest::newRow("beyond 16 bits: as the archives store it") << "torta 🍫!" << QByteArray("torta ?\?!");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestRecipeRtf::value()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QCOMPARE(RecipeRtf::value(text), rtf);
}

void TestRecipeRtf::missingValuesAreEmpty()
{
    // Only the recipe name is given, so every later value, down to Note, comes out empty.
    const QByteArray doc = RecipeRtf::document({QStringLiteral("Gnocchi")});
    QVERIFY(doc.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(doc.contains("Nome ricetta:\\b0\\f1  \\f0 Gnocchi\\par"));
    QVERIFY(doc.endsWith("\\par \\b Note:\\b0\\f1  \\f0 \\b\\par\\par }"));
}

QTEST_MAIN(TestRecipeRtf)
#include "tst_recipertf.moc"
