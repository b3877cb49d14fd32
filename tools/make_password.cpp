// Makes the installation's access password file "unins000.dll" holding the default
// password, enciphered with the program's own cipher so the two always agree.
#include "core/Crypt.h"
#include "core/IniFile.h"
#include "core/TextRules.h"

#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_password OUTPUT\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // The password is stored the way the change-password window stores a new one.
    const QString stored = TextRules::trim(TextRules::upperAZ(QStringLiteral("pomodorosalato")));
    try {
        QFile::remove(path); // a file of an earlier build must not lend it other sections
        IniFile ini(path);
        ini.writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"), TCrypt::Encripta(stored));
        ini.save();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_password: %s\n", e.what());
        return 1;
    }
    return 0;
}
