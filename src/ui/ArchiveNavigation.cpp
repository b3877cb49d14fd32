#include "ArchiveNavigation.h"

namespace ArchiveNavigation {

Step decide(Command command, qint64 count, qint64 position)
{
    switch (command) {
    case Command::First:
        return count == 0 ? Step{Step::EmptyArchive} : Step{Step::Load, 1};
    case Command::Last:
        return count == 0 ? Step{Step::EmptyArchive} : Step{Step::Load, count};
    case Command::Next:
        // A new card counts as position 0, so it moves to record 1.
        if (count == 0)
            return Step{Step::EmptyArchiveNewCard};
        return position < count ? Step{Step::Load, position + 1} : Step{Step::Stay};
    case Command::Previous:
        // The first record is tested before the count: there, even an empty archive
        // shows nothing.
        if (position == 1)
            return Step{Step::Stay};
        if (count == 0)
            return Step{Step::EmptyArchive};
        return Step{Step::Load, position == 0 ? 1 : position - 1};
    }
    return Step{Step::Stay};
}

} // namespace ArchiveNavigation
