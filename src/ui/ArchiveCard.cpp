/*
 * Loads, saves and duplicates one fixed-size record of an archive file for a card window described
 * by a Card. The position label holds the record's position, counted from 1, and a card whose
 * position is not above zero is saved as a new record. navigate loads the record that
 * ArchiveNavigation::decide picks. save overwrites or appends the record. duplicate clears the
 * position, so the next save appends. Each failure is caught and reported with the list windows'
 * access-error text.
 */
#include "ArchiveCard.h"

#include "core/ListSearch.h"
#include "core/RecordFile.h"
#include "core/TextRules.h"

#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace ArchiveCard {
namespace {

using Seams::MessageKind;

QString archivePath(const Card& card)
{
    return Seams::programFolder() + card.fileName;
}

// A label that does not read as a position throws, so the caller reports an access error and the
// file is not touched.
qint64 cardPosition(const Card& card)
{
    const qint64 position = RecordPosition::fromText(card.lblPosizione->text());
    if (position < 0)
        throw ArchiveError("the card's position is not a record position");
    return position;
}

QString emptyArchiveNotice() { return QStringLiteral("L'archivio non contiene nessuna scheda."); }
QString updateNotice()
{
    return QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
}
QString insertNotice() { return QStringLiteral("La scheda corrente è stata inserita in archivio."); }
QString duplicateRefusal()
{
    return QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
                          "stata inserita in archivio.");
}
QString duplicateNotice()
{
    return TextRules::joinNotice({QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente."),
                                  QStringLiteral("Al termine premere Salva per inserire la scheda in archivio.")});
}
// The same words as the list windows use when the archive fails them.
QString accessError() { return ListSearch::archiveAccessError(); }

} // namespace

void navigate(const Card& card, ArchiveNavigation::Command command)
{
    using ArchiveNavigation::Step;
    try {
        const qint64 position = cardPosition(card);
        // The whole record is read and the file closed before any control changes, so a
        // failure leaves the card as it was.
        QByteArray record;
        Step step{Step::Stay};
        {
            RecordFile file(archivePath(card), card.recordSize);
            step = ArchiveNavigation::decide(command, file.count(), position);
            if (step.kind == Step::Load) {
                // Positions count from 1 while the file seeks by index, so position 5 seeks index
                // 4.
                file.seek(step.position - 1);
                file.read(record);
            }
            file.close();
        }
        switch (step.kind) {
        case Step::Load:
            card.show(record, step.position);
            break;
        case Step::Stay:
            break;
        case Step::EmptyArchiveNewCard:
            // With an empty archive and a new card, the position is cleared first; then the same
            // notice as for EmptyArchive follows.
            card.lblPosizione->clear();
            [[fallthrough]];
        case Step::EmptyArchive:
            Seams::prompter().message(card.window, MessageKind::Information, emptyArchiveNotice());
            break;
        }
    } catch (const std::exception&) {
        Seams::prompter().message(card.window, MessageKind::Error, accessError());
    }
}

void save(const Card& card)
{
    try {
        if (TextRules::isBlank(card.title->text())) {
            Seams::prompter().message(card.window, MessageKind::Warning, card.missingTitle);
            card.title->setFocus();
            return;
        }
        const qint64 position = cardPosition(card);
        const QByteArray record = card.record();

        RecordFile file(archivePath(card), card.recordSize);
        // Example: with count 10, a card at position 4 seeks index 3 and overwrites it, a new card
        // with position 0 seeks index 10 and appends, and position 12 throws.
        const qint64 count = file.count();
        // A saved card whose record is no longer in the file (the file was shortened
        // outside the program) is not written past its end.
        if (position > count)
            throw ArchiveError("the card's record lies beyond the end of the archive");
        file.seek(position > 0 ? position - 1 : count);
        file.write(record); // on the disk when it returns
        // The label is set from the file's index while the file is still open, so an appended card
        // gets a position and its next save overwrites instead of appending.
        card.lblPosizione->setText(RecordPosition::toText(file.index()));
        file.close();

        // afterWrite runs only once the record is written and the file closed; its warning follows
        // the saved notice.
        const std::optional<QString> warning = card.afterWrite ? card.afterWrite() : std::nullopt;
        Seams::prompter().message(card.window, MessageKind::Information, position > 0 ? updateNotice() : insertNotice());
        if (warning)
            Seams::prompter().message(card.window, MessageKind::Warning, *warning);
    } catch (const std::exception&) {
        // A Card with no saveFailure kind gets a plain prompt instead of a typed message.
        if (card.saveFailure)
            Seams::prompter().message(card.window, *card.saveFailure, accessError());
        else
            Seams::prompter().plain(card.window, accessError());
    }
}

void duplicate(const Card& card)
{
    try {
        // A card with no position has never been saved, so there is no record to copy.
        if (TextRules::isBlank(card.lblPosizione->text())) {
            Seams::prompter().message(card.window, MessageKind::Warning, duplicateRefusal());
            return;
        }
        if (card.prepareDuplicate)
            card.prepareDuplicate();
        card.lblPosizione->clear();
        // When duplicateTouchesFile is set, the archive is opened and closed at once; if it cannot
        // be reached, the catch reports this with duplicateFailure's kind.
        if (card.duplicateTouchesFile) {
            RecordFile file(archivePath(card), card.recordSize);
            file.close();
        }
        card.title->setFocus();
        Seams::prompter().message(card.window, MessageKind::Information, duplicateNotice());
    } catch (const std::exception&) {
        Seams::prompter().message(card.window, card.duplicateFailure, accessError());
    }
}

} // namespace ArchiveCard
