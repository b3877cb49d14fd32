/*
 * Records what the code under test asks of its seams instead of showing dialogs, choosing files or
 * printing. Each fake appends the call to a list a test reads, and answers from a queue of canned
 * answers or falls back to a default. One-shot flags make the next call fail, refuse or cancel.
 * SeamsFixture installs every fake and a camera factory when it is built and clears them all when
 * it is destroyed, so the fakes serve only while one fixture lives. FakePrinting really renders
 * each document to a numbered PDF in the fixture's folder.
 */
#include "Fakes.h"

#include "core/Printable.h"
#include "ui/ReportPrinting.h"

#include <QFile>
#include <stdexcept>

void FakePrompter::message(QWidget*, Seams::MessageKind kind, const QString& text)
{
    records.append({PromptRecord::Message, kind, text});
    // The hook runs after the record is appended, so it can read the list including it.
    if (onPrompt)
        onPrompt(records.last());
}

bool FakePrompter::confirm(QWidget*, const QString& text)
{
    records.append({PromptRecord::Confirm, Seams::MessageKind::Information, text});
    if (onPrompt)
        onPrompt(records.last());
    // Answers are used in queue order; once none are queued, confirm says yes.
    return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
}

void FakePrompter::plain(QWidget*, const QString& text)
{
    records.append({PromptRecord::Plain, Seams::MessageKind::Information, text});
    if (onPrompt)
        onPrompt(records.last());
}

void FakePrompter::failure(QWidget*, const QString& text)
{
    // A failure is always recorded with the Error kind.
    records.append({PromptRecord::Failure, Seams::MessageKind::Error, text});
    if (onPrompt)
        onPrompt(records.last());
}

QStringList FakePrompter::texts() const
{
    QStringList out;
    for (const auto& r : records)
        out << r.text;
    return out;
}

QString FakeFileChooser::openFile(QWidget*, const QString& title, const QString& filter)
{
    openCalls.append({title, filter, {}});
    // With no answer queued, the result is an empty string.
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString FakeFileChooser::saveFile(QWidget*, const QString& title, const QString& filter, const QString& fileName)
{
    saveCalls.append({title, filter, fileName});
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString FakePrinting::render(const Printable& document, const QString& tag)
{
    // The flag is cleared before the throw, so only the next call fails.
    if (failNext) {
        failNext = false;
        throw std::runtime_error("printer failure");
    }
    // The folder is joined directly to the tag, e.g. the folder then "print-1.pdf"; print and
    // preview share the count.
    const QString path = QStringLiteral("%1%2-%3.pdf").arg(folder, tag).arg(++m_count);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A folder that does not exist keeps the printer from writing, while the returned path is
        // still the usual one.
        printer.setOutputFileName(refuseNext ? QStringLiteral("/nonexistent-folder/refused.pdf") : path);
        refuseNext = false;
        printer.setDocName(document.documentName());
        printer.setPageLayout(document.pageLayout());
        // The hook can change the printer's settings before the document is printed.
        if (dialog)
            dialog(printer);
        ReportPrinting::printOn(printer, document);
    }
    return path;
}

void FakePrinting::print(QWidget*, const Printable& document)
{
    // Nothing is rendered or recorded, and the flag holds for one call only.
    if (cancelNext) {
        cancelNext = false;
        return;
    }
    printed.append(render(document, QStringLiteral("print")));
}

void FakePrinting::preview(QWidget*, const Printable& document)
{
    previewed.append(render(document, QStringLiteral("preview")));
}

// Points at the camera the factory made most recently; each fixture resets it.
FakeCamera* SeamsFixture::lastCamera = nullptr;

SeamsFixture::SeamsFixture()
{
    printing.folder = folder();
    Seams::setPrompter(&prompter);
    Seams::setFileChooser(&chooser);
    Seams::setOpener(&opener);
    Seams::setPrinting(&printing);
    // The program folder is the fixture's folder, so path names files there.
    Seams::setProgramFolder(folder());
    lastCamera = nullptr;
    Seams::setCameraFactory([](QObject* parent) -> Seams::Camera* {
        // The camera is made with the given parent.
        lastCamera = new FakeCamera(parent);
        return lastCamera;
    });
}

SeamsFixture::~SeamsFixture()
{
    Seams::setPrompter(nullptr);
    Seams::setFileChooser(nullptr);
    Seams::setOpener(nullptr);
    Seams::setPrinting(nullptr);
    Seams::setProgramFolder(QString());
    Seams::setCameraFactory(nullptr);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncates any old content; false when the file cannot be opened.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte was written.
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
