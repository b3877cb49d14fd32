/*
 * Builds recipe records from field texts and a flag, and writes records back to back into a file,
 * replacing what it held.
 */
#include "ListFixtures.h"

#include <QFile>

QByteArray recipeRecord(const RecipeFields& fields, bool flagged)
{
    QByteArray r = RecipeRecord::emptyRecord();
    for (const auto& [f, text] : fields)
        RecipeRecord::setText(r, f, text);
    RecipeRecord::setFlag(r, flagged);
    return r;
}

bool writeRecords(const QString& path, const QList<QByteArray>& records)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QByteArray& r : records)
        if (f.write(r) != r.size())
            return false;
    return true;
}
