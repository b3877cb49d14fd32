#pragma once
#include <QList>
#include <QString>
#include <QTextLayout>

// The formatting tags a memo's text may carry: <b> <i> <u> <s> <sub> <sup> and
// <font color="...">, each closed by its </...> tag, in any letter case and nested.
// Only these are read; anything else, unknown tags, a lone "<" and entities such as
// "&amp;" included, prints as typed. The text never passes through an HTML engine.
namespace Report {

struct StyledText {
    QString text; // without the tags
    QList<QTextLayout::FormatRange> formats;
};

// A tag left open formats the text up to the end.
StyledText parseTags(const QString& marked);

} // namespace Report
