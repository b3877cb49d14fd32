#pragma once
// The menu archive window in a fresh program folder, and small menu archives.
// Include the window's generated form header (ui_TfrmMenu.h) before this one: the test
// target generates it, the support library cannot.
#include "support/ArchiveWindowFixture.h"

#include "core/MenuRecord.h"
#include "menus/Menu.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

using MenuFields = QList<std::pair<MenuRecord::Field, QString>>;

// A menu record with the given texts, flagged "Sì" or "No".
inline QByteArray menuRecord(const MenuFields& fields, bool flagged = false)
{
    QByteArray r = MenuRecord::emptyRecord();
    for (const auto& [field, text] : fields)
        MenuRecord::setText(r, field, text);
    MenuRecord::setFlag(r, flagged);
    return r;
}

// Menus titled "M1" .. "Mn".
inline QList<QByteArray> numberedMenus(int n)
{
    QList<QByteArray> out;
    for (int i = 1; i <= n; ++i)
        out << menuRecord({{MenuRecord::Titolo, QStringLiteral("M%1").arg(i)}});
    return out;
}

inline QByteArray menuAt(const QByteArray& file, qint64 position)
{
    return file.mid((position - 1) * MenuRecord::kSize, MenuRecord::kSize);
}

// The window as start-up makes it (frmMenu), hidden, in a fresh program folder.
class MenuFixture : public ArchiveWindowFixture<TfrmMenu, frmMenu> {
public:
    MenuFixture() : ArchiveWindowFixture(QStringLiteral("frmMenu"), QStringLiteral("Menu.pro")) {}
};
