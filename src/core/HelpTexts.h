#pragma once
#include <QString>
#include <QStringList>

// The help texts shown in the help viewer; paragraphs are joined by CR LF CR LF.
namespace HelpTexts {
QStringList generalParagraphs();
QString general(); // "Uno sguardo a Saporello 3.0."
QStringList recipeArchiveParagraphs();
QString recipeArchive(); // "Applicazione Archivio Ricette."
QStringList menuArchiveParagraphs();
QString menuArchive(); // "Applicazione Stampa Menu."
} // namespace HelpTexts
