#pragma once
// Small recipe archives for the tests of the list windows.
#include "core/RecipeRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

using RecipeFields = QList<std::pair<RecipeRecord::Field, QString>>;

// A recipe record with the given texts, flagged "Sì" or "No".
QByteArray recipeRecord(const RecipeFields& fields, bool flagged = false);

// Writes the records one after the other, replacing the file; false on failure.
bool writeRecords(const QString& path, const QList<QByteArray>& records);
