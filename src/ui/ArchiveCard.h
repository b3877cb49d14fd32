#pragma once
#include "ui/ArchiveNavigation.h"
#include "ui/Seams.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;

// What the recipe and menu archive windows share of their card commands: the four
// navigation commands, Salva and Duplica over one archive file, with their messages. A
// window describes its card once; where the two windows differ, the difference is a
// field of the description.
namespace ArchiveCard {

struct Card {
    QWidget* window = nullptr;
    QString fileName; // in the program folder
    int recordSize = 0;
    QLabel* lblPosizione = nullptr;
    QLineEdit* title = nullptr; // Salva needs it not blank; Duplica gives it the focus
    QString missingTitle;       // the warning when it is blank
    std::function<QByteArray()> record; // the card as a record, for Salva
    std::function<void(const QByteArray& record, qint64 position)> show; // a record read becomes the card

    // Salva: how a failure is shown (a plain box when no kind is given), and what follows
    // a write that reached the disk, before the notice; it may return a warning to show
    // after the notice.
    std::optional<Seams::MessageKind> saveFailure;
    std::function<std::optional<QString>()> afterWrite;

    // Duplica: what else turns the card into a new one, whether the command opens and
    // closes the archive file (creating it when missing), and the kind of its failure.
    std::function<void()> prepareDuplicate;
    bool duplicateTouchesFile = false;
    Seams::MessageKind duplicateFailure = Seams::MessageKind::Error;
};

void navigate(const Card& card, ArchiveNavigation::Command command);
void save(const Card& card);
void duplicate(const Card& card);

} // namespace ArchiveCard
