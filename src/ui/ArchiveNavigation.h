#pragma once
#include <QtGlobal>

// Where the four navigation commands of an archive window lead, given the record count
// and the card's position (0 for a new card).
namespace ArchiveNavigation {

enum class Command { First, Previous, Next, Last };

struct Step {
    enum Kind {
        Load,         // read and show the record at `position`
        Stay,         // at an end of the archive: nothing happens, nothing is shown
        EmptyArchive, // the empty archive notice; the card stays as it is
        EmptyArchiveNewCard, // the same, and the card becomes a new card (Next)
    } kind;
    qint64 position = 0;
    bool operator==(const Step&) const = default;
};

Step decide(Command command, qint64 count, qint64 position);

} // namespace ArchiveNavigation
