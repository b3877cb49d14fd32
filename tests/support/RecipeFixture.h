#pragma once
// The recipe archive window in a fresh program folder, and small recipe archives.
// Include the window's generated form header (ui_TfrmRicette.h) before this one: the test
// target generates it, the support library cannot.
#include "support/ArchiveWindowFixture.h"

#include "core/RecipeRecord.h"
#include "recipes/Ricette.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <utility>

using RecipeTexts = QList<std::pair<RecipeRecord::Field, QString>>;

// A recipe record named `name`, with further texts and the flag.
inline QByteArray recipeNamed(const QString& name, bool flagged = false, const RecipeTexts& more = {})
{
    QByteArray r = RecipeRecord::emptyRecord();
    RecipeRecord::setText(r, RecipeRecord::Nome, name);
    for (const auto& [field, text] : more)
        RecipeRecord::setText(r, field, text);
    RecipeRecord::setFlag(r, flagged);
    return r;
}

// Records named "R1" .. "Rn".
inline QList<QByteArray> numberedRecipes(int n)
{
    QList<QByteArray> out;
    for (int i = 1; i <= n; ++i)
        out << recipeNamed(QStringLiteral("R%1").arg(i));
    return out;
}

inline QByteArray recordAt(const QByteArray& file, qint64 position)
{
    return file.mid((position - 1) * RecipeRecord::kSize, RecipeRecord::kSize);
}

// A picture of one colour, so tests can tell photos apart.
inline QImage plainImage(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The window as start-up makes it (frmRicette), hidden, in a fresh program folder.
class RecipeFixture : public ArchiveWindowFixture<TfrmRicette, frmRicette> {
public:
    RecipeFixture() : ArchiveWindowFixture(QStringLiteral("frmRicette"), QStringLiteral("Ricettario.pro")) {}
    QString photoFile(qint64 position) const { return seams.path(QStringLiteral("%1.jpg").arg(position)); }

    QString position() const { return ui().lblPosizione->text(); }
    QString name() const { return ui().txtNome->text(); }
};
