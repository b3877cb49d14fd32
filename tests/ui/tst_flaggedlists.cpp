// The flagged recipes and flagged menus windows over an archive that fails to read part
// way or that another copy of the program holds: the lines read before the failure stay,
// in list order, and the user is told that the list is not whole.
#include "core/ListLine.h"
#include "core/ListSearch.h"
#include "core/MenuRecord.h"
#include "core/RecipeRecord.h"
#include "menus/MenuSegnalati.h"
#include "recipes/RicetteSegnalate.h"
#include "support/Fakes.h"
#include "support/FileTrouble.h"
#include "support/ListFixtures.h"
#include "support/ListLineText.h"

#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

namespace {

// More than one part at every size a pass splits an archive into: about 24 MiB.
constexpr qint64 kLargeBytes = qint64(24) << 20;

int recordSize(bool menus)
{
    return menus ? MenuRecord::kSize : RecipeRecord::kSize;
}

int largeCount(bool menus)
{
    return int(kLargeBytes / recordSize(menus)) + 1;
}

// Every third record flagged, each with a line of its own.
QByteArray largeArchive(bool menus)
{
    const int records = largeCount(menus);
    QByteArray bytes;
    bytes.reserve(qsizetype(records) * recordSize(menus));
    for (int i = 0; i < records; ++i) {
        const QString name = QStringLiteral("Scheda %1").arg(i, 5, 10, QLatin1Char('0'));
        const bool flagged = i % 3 == 0;
        if (menus) {
            QByteArray r = MenuRecord::emptyRecord();
            MenuRecord::setText(r, MenuRecord::Titolo, name);
            MenuRecord::setFlag(r, flagged);
            bytes += r;
        } else {
            bytes += recipeRecord({{RecipeRecord::Nome, name}}, flagged);
        }
    }
    return bytes;
}

// The lines, in list order, of the flagged records before the 0-based record `failing`.
QStringList linesBefore(const QString& path, bool menus, int failing)
{
    ListSearch::Lines lines;
    ListSearch::flaggedLines(path, menus ? ListSearch::menuArchive() : ListSearch::recipeArchive(), lines);
    const QStringList texts = lines.texts();
    const QList<qint64> positions = lines.positions();
    QStringList kept;
    for (qsizetype i = 0; i < texts.size() && positions.at(i) <= failing; ++i)
        kept << texts.at(i);
    QStringList inOrder;
    for (qsizetype i : ListLineText::order(kept))
        inOrder << kept.at(i);
    return inOrder;
}

std::unique_ptr<ListWindow> flaggedWindow(bool menus)
{
    if (menus)
        return std::make_unique<TfrmMenuSegnalati>();
    return std::make_unique<TfrmRicetteSegnalate>();
}

} // namespace

class TestFlaggedLists : public QObject {
    Q_OBJECT
private slots:
    void troubleKeepsTheLinesReadAndSaysSo_data()
    {
        QTest::addColumn<bool>("menus");
        QTest::addColumn<int>("failing"); // the 0-based record whose read fails; -1: the archive is held
        const int recipes = largeCount(false);
        const int menus = largeCount(true);
        QTest::newRow("recipes, read fails in a middle part") << false << recipes * 2 / 3;
        QTest::newRow("recipes, read fails at the first record") << false << 0;
        QTest::newRow("recipes, held by another copy") << false << -1;
        QTest::newRow("menus, read fails in a middle part") << true << menus / 2 + 7;
        QTest::newRow("menus, read fails at the last record") << true << menus - 1;
        QTest::newRow("menus, held by another copy") << true << -1;
    }
    void troubleKeepsTheLinesReadAndSaysSo()
    {
        QFETCH(bool, menus);
        QFETCH(int, failing);
        SeamsFixture fx;
        const QString path =
            fx.path((menus ? ListSearch::menuArchive() : ListSearch::recipeArchive()).fileName);
        QVERIFY(writeFile(path, largeArchive(menus)));
        const QStringList expected = failing < 0 ? QStringList() : linesBefore(path, menus, failing);
        if (failing > 0)
            QVERIFY(!expected.isEmpty());

        std::unique_ptr<ListWindow> w = flaggedWindow(menus);
        bool shownUnderBox = false;
        QStringList linesUnderBox;
        fx.prompter.onPrompt = [&](const PromptRecord&) {
            shownUnderBox = w->windowHandle() && w->windowHandle()->isVisible();
            linesUnderBox = w->lines();
        };
        {
            std::optional<ReadFailsAtByte> badSector;
            std::optional<HeldByAnotherCopy> held;
            if (failing >= 0) {
                badSector.emplace(qint64(failing) * recordSize(menus) + recordSize(menus) / 2);
            } else {
                held.emplace(path, 200);
                QVERIFY(held->held());
            }
            w->show();
        }

        // Told once, over the window with the lines it speaks of.
        QTRY_COMPARE(fx.prompter.texts(), QStringList{ListSearch::archiveAccessError()});
        QCOMPARE(fx.prompter.records.first().type, PromptRecord::Plain);
        QVERIFY(shownUnderBox);
        QCOMPARE(linesUnderBox, expected);
        QCOMPARE(w->lines(), expected);
        QVERIFY(w->isVisible());
        QTest::qWait(50);
        QCOMPARE(fx.prompter.records.size(), 1);
    }
};

QTEST_MAIN(TestFlaggedLists)
#include "tst_flaggedlists.moc"
