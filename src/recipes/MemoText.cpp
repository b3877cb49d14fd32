#include "MemoText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace MemoText {

QString text(const QPlainTextEdit* memo)
{
    // The raw text keeps what toPlainText would change (it turns no-break spaces into
    // blanks); only the paragraph and line separators become LF.
    QString raw = memo->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

void limit(QPlainTextEdit* memo, int maxChars)
{
    QTextDocument* doc = memo->document();
    QObject::connect(doc, &QTextDocument::contentsChange, memo, [doc, maxChars](int position, int, int added) {
        const int length = doc->characterCount() - 1; // without the closing separator
        const int excess = length - maxChars;
        if (excess <= 0 || added <= 0)
            return;
        // Whatever came in last goes: the tail of what was just inserted.
        const int end = qMin(position + added, length);
        const int begin = qMax(0, qMax(end - excess, position));
        QTextCursor cursor(doc);
        cursor.setPosition(begin);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

} // namespace MemoText
