#pragma once
// Fakes for the seams: they record what the program asked and answer as the test says.
#include "ui/Seams.h"

#include <QPrinter>

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <optional>

struct PromptRecord {
    enum Type { Message, Confirm, Plain, Failure } type;
    Seams::MessageKind kind; // for Message; Error for Failure
    QString text;
};

class FakePrompter : public Seams::Prompter {
public:
    QList<PromptRecord> records;
    QList<bool> confirmAnswers; // consumed in order; true when empty
    std::function<void(const PromptRecord&)> onPrompt; // runs while the "box" is open

    void message(QWidget*, Seams::MessageKind kind, const QString& text) override;
    bool confirm(QWidget*, const QString& text) override;
    void plain(QWidget*, const QString& text) override;
    void failure(QWidget*, const QString& text) override;

    QStringList texts() const;
    void clear() { records.clear(); }
};

class FakeFileChooser : public Seams::FileChooser {
public:
    QStringList openAnswers, saveAnswers; // consumed in order; empty = cancel
    struct Call { QString title, filter, fileName; };
    QList<Call> openCalls, saveCalls;

    QString openFile(QWidget*, const QString& title, const QString& filter) override;
    QString saveFile(QWidget*, const QString& title, const QString& filter, const QString& fileName) override;
};

class FakeOpener : public Seams::Opener {
public:
    QList<QUrl> urls;
    void open(const QUrl& url) override { urls.append(url); }
};

// Renders each printed or previewed document into a PDF file of its own, through a PDF
// printer set up as the real print dialog leaves it (ReportPrinting::printOn).
class FakePrinting : public Seams::Printing {
public:
    QString folder; // where the PDF files go
    QStringList printed, previewed; // PDF paths
    bool failNext = false;          // the next render throws, as a broken printer would
    bool refuseNext = false;        // the next printer refuses to begin (its file cannot be written)
    bool cancelNext = false;        // the user cancels the next print dialog
    // What the user changes in the print dialog (page range, copies, orientation).
    std::function<void(QPrinter&)> dialog;

    void print(QWidget*, const Printable& document) override;
    void preview(QWidget*, const Printable& document) override;

private:
    QString render(const Printable& document, const QString& tag);
    int m_count = 0;
};

class FakeCamera : public Seams::Camera {
public:
    using Seams::Camera::Camera;
    bool active = false;
    bool isActive() const override { return active; }
    void setActive(bool a) override { active = a; }
    void sendFrame(const QImage& frame) { if (active) emit frameReady(frame); }
};

// Installs every fake and a fresh program folder for the length of one test; puts the
// real seams back when it goes out of scope.
class SeamsFixture {
public:
    SeamsFixture();
    ~SeamsFixture();

    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString path(const QString& name) const { return folder() + name; }

    FakePrompter prompter;
    FakeFileChooser chooser;
    FakeOpener opener;
    FakePrinting printing;
    static FakeCamera* lastCamera;

private:
    QTemporaryDir m_dir;
};

// Writes bytes to a file, creating it; returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
