/*
 * Builds the RTF export of one recipe card. document() writes a fixed header and a centred title,
 * then fourteen label-and-value rows whose values pass through value(), which escapes RTF markup
 * and encodes to Windows-1252. The three message functions give the text of the question before
 * the export, the question after it and the failure notice.
 */
#include "RecipeRtf.h"

#include "Cp1252.h"
#include "TextRules.h"

namespace RecipeRtf {
namespace {

// Rows 2 to 13; row 1 and row 14 have pieces of their own.
const char* const kMiddleLabels[] = {
    "Portata", "Nazionalità", "Difficoltà", "Vino o bevanda abbinata", "Tempo occorrente",
    "Calorie", "Ingredienti", "Preparazione", "Descrizione per menu", "Prezzo",
    "Fonte ricetta", "Servizio in tavola",
};

// Labels are written in UTF-8 in the source, so they are decoded and then encoded to the
// document's code page, as "Nazionalità" needs.
QByteArray literal(const char* text)
{
    return Cp1252::encode(QString::fromUtf8(text));
}

} // namespace

QString fileName()
{
    return QStringLiteral("Scheda_Ricetta.rtf");
}

QByteArray value(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        switch (ch.unicode()) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\r':
            // A CR followed by LF is one break: the LF is skipped, so "a\r\nb" gives one \line,
            // not two.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += "\\line ";
            break;
        case u'\n':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            out += "\\line ";
            break;
        default:
            // As the archives store it: a character beyond the 16-bit range is two "?".
            out += char(Cp1252::fromUnicode(ch));
        }
    }
    return out;
}

QByteArray document(const QStringList& values)
{
    QByteArray rtf;
    rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040"
           "{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}{\\f1\\fnil Verdana;}}";
    rtf += "{\\colortbl ;\\red0\\green0\\blue0;}";
    rtf += "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs24 SCHEDA RICETTA DI CUCINA\\f1\\fs16";
    rtf += "\\par \\fs24 " + QByteArray(48, '_');
    rtf += "\\par";
    // QStringList::value returns an empty string for a missing index, so a short list leaves the
    // later rows blank.
    rtf += "\\par \\pard\\f0\\fs20 Nome ricetta:\\b0\\f1  \\f0 " + value(values.value(0));
    rtf += "\\par";
    // Row r takes label r-2 and value r-1: row 2 prints "Portata" with values[1], and row 13
    // prints "Servizio in tavola" with values[12].
    for (int row = 2; row <= 13; ++row) {
        rtf += "\\par \\b " + literal(kMiddleLabels[row - 2]) + ":\\b0\\f1  \\f0 " + value(values.value(row - 1));
        rtf += "\\par";
    }
    rtf += "\\par \\b Note:\\b0\\f1  \\f0 " + value(values.value(13)) + "\\b";
    rtf += "\\par";
    rtf += "\\par }";
    return rtf;
}

QString askMessage()
{
    return TextRules::joinParagraphs({
        QStringLiteral("Questa procedura esporterà la scheda corrente in un documento in formato RTF."),
        QStringLiteral("Si conferma la creazione del file?"),
    });
}

QString doneMessage()
{
    return TextRules::joinParagraphs({
        QStringLiteral("Il file RTF è stato creato con successo."),
        QStringLiteral("Si vuole aprire il documento?"),
    });
}

QString failureMessage()
{
    return TextRules::joinNotice({QStringLiteral("Attenzione: il sistema non permette di esportare i dati."),
                                  QStringLiteral("Accertarsi che il documento non sia già aperto.")});
}

} // namespace RecipeRtf
