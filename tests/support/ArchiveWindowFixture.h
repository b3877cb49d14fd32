#pragma once
// An archive window as start-up makes it (its one global instance), hidden, in a fresh
// program folder, and its archive file there. Include the window's generated form header
// before this one.
#include "support/Fakes.h"

#include <QByteArray>
#include <QList>
#include <QString>

template <class Window, Window*& instance>
class ArchiveWindowFixture {
public:
    ArchiveWindowFixture(const QString& objectName, const QString& archiveName) : m_archiveName(archiveName)
    {
        instance = new Window;
        instance->setObjectName(objectName);
    }
    ~ArchiveWindowFixture()
    {
        delete instance;
        instance = nullptr;
    }
    ArchiveWindowFixture(const ArchiveWindowFixture&) = delete;
    ArchiveWindowFixture& operator=(const ArchiveWindowFixture&) = delete;

    SeamsFixture seams;
    Window* window() const { return instance; }
    auto& ui() const { return *instance->ui; }

    QString archivePath() const { return seams.path(m_archiveName); }
    QByteArray archive() const { return readFile(archivePath()); }
    bool writeArchive(const QList<QByteArray>& records, const QByteArray& tail = {}) const
    {
        QByteArray bytes;
        for (const QByteArray& r : records)
            bytes += r;
        return writeFile(archivePath(), bytes + tail);
    }

private:
    QString m_archiveName;
};
