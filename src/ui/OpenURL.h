#pragma once
#include <QString>
#include <QUrl>

// Opens a file, a web address or a mail link with the desktop's default application.
class TMisc {
public:
    // Callers put file paths and mail links in double quotation marks; one enclosing pair
    // is removed. The target goes to the desktop's opener as one argument: no shell sees
    // it, so quotes, "$(...)", backquotes and ";" in a path are just characters of the
    // file name. Returns at once, without waiting for the application; nothing is reported.
    static void Open(const QString& target);

    // The URL handed to the opener for a target (exposed for tests).
    static QUrl urlFor(const QString& target);
};
