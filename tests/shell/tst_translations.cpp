// Qt's own dialogs speak Italian: Qt's catalogues, and ours for the texts they lack,
// loaded as the program loads them at start.
#include "shell/Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

namespace {

// The catalogues in the order they are installed, told by the change of language each
// installation announces to the application; the one installed last is asked first.
class InstallOrder : public QObject {
public:
    QStringList files;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange) {
            const QList<QTranslator*> made = qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
            files << (made.isEmpty() ? QString() : QFileInfo(made.last()->filePath()).fileName());
        }
        return false;
    }
};

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oursIsAskedFirst();
    void printDialogTexts_data();
    void printDialogTexts();
    void catalogueTexts_data();
    void catalogueTexts();

private:
    InstallOrder m_order;
};

void TestTranslations::initTestCase()
{
    qApp->installEventFilter(&m_order);
    Startup::loadTranslations(*qApp);
    qApp->removeEventFilter(&m_order);
}

// Ours is installed after Qt's, so that it is asked first: where both hold a text, ours
// is what the dialogs say.
void TestTranslations::oursIsAskedFirst()
{
    QVERIFY(m_order.files.contains(QStringLiteral("qtbase_it.qm")));
    QCOMPARE(m_order.files.last(), QStringLiteral("saporello_it.qm"));
}

void TestTranslations::printDialogTexts_data()
{
    QTest::addColumn<QString>("widget"); // object name in the print dialog
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("italian");

    // Texts Qt's catalogue lacks.
    QTest::newRow("double sided printing") << "duplex" << "title" << "Stampa fronte/retro";
    QTest::newRow("off") << "noDuplex" << "text" << "Disattivata";
    QTest::newRow("long side binding") << "duplexLong" << "text" << "Rilegatura sul lato lungo";
    QTest::newRow("short side binding") << "duplexShort" << "text" << "Rilegatura sul lato corto";
    QTest::newRow("pages") << "pagesRadioButton" << "text" << "Pagine";
    QTest::newRow("pages hint") << "pagesLineEdit" << "toolTip"
                                << "Indicare pagine o intervalli separati da virgole. Un intervallo è dato da "
                                   "due numeri separati da un trattino. Ad esempio: 3,5-7,9 stampa le pagine "
                                   "3, 5, 6, 7 e 9.";
    // Texts Qt's catalogue has stay as it says them.
    QTest::newRow("greyscale") << "grayscale" << "text" << "Scala di grigi";
    QTest::newRow("colour mode") << "colorMode" << "title" << "Modalità colore";
    QTest::newRow("pages from") << "printRange" << "text" << "Pagine da";
    QTest::newRow("collate") << "collate" << "text" << "Fascicola";
}

// As the user sees them in the print dialog's copies and options tabs.
void TestTranslations::printDialogTexts()
{
    QFETCH(QString, widget);
    QFETCH(QString, property);
    QFETCH(QString, italian);

    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    QWidget* w = dialog.findChild<QWidget*>(widget);
    QVERIFY(w);
    QCOMPARE(w->property(property.toLatin1().constData()).toString(), italian);
}

void TestTranslations::catalogueTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("italian");

    QTest::newRow("properties: advanced") << "QPrintPropertiesWidget" << "Advanced" << "Avanzate";
    QTest::newRow("properties: conflicts") << "QPrintPropertiesWidget"
                                           << "There are conflicts in some options. Please fix them."
                                           << "Alcune opzioni sono in conflitto: correggerle.";
    QTest::newRow("properties: page, from Qt") << "QPrintPropertiesWidget" << "Page" << "Pagina";
    QTest::newRow("print dialog: print, from Qt") << "QPrintDialog" << "Print" << "Stampa";
}

// Texts of the printer's properties, which only a real printer's dialog shows.
void TestTranslations::catalogueTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, italian);
    QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.toLatin1().constData()), italian);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
