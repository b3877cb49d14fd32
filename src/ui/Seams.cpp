/*
 * Provides the real dialogs, desktop opener, printing, camera and program folder behind the seam
 * interfaces. Each accessor prefers a replacement installed by the matching setter and otherwise
 * falls back to a built-in object that lives for the whole program. Replacements are kept as raw
 * pointers that are never deleted here, and setting nullptr restores the built-in one.
 */
#include "Seams.h"

#include "ui/ReportPrinting.h"
#include "ui/SystemCamera.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace Seams {
namespace {

// Every box this prompter shows carries this one title.
const QString kBoxTitle = QStringLiteral(" Saporello 3.0");

class BoxPrompter final : public Prompter {
public:
    void message(QWidget* parent, MessageKind kind, const QString& text) override
    {
        // Information and Warning get their own icons; any other kind, Error included, gets the
        // critical icon.
        const QMessageBox::Icon icon = kind == MessageKind::Information ? QMessageBox::Information
                                     : kind == MessageKind::Warning   ? QMessageBox::Warning
                                                                        : QMessageBox::Critical;
        // OK and Cancel are both offered and exec's answer is dropped, so the call only waits for
        // the box to close.
        QMessageBox box(icon, kBoxTitle, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
    }
    bool confirm(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, kBoxTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() != QMessageBox::No;
    }
    void plain(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, kBoxTitle, text, QMessageBox::Ok, parent);
        box.exec();
    }
    void failure(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, kBoxTitle, text, QMessageBox::Ok, parent);
        box.exec();
    }
};

class DialogChooser final : public FileChooser {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& fileName) override
    {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(fileName);
        // A name typed without an extension takes the filter's, before the dialog asks
        // whether to replace an existing file of that name.
        static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.(\\w+)"));
        // Captures the word after the first "(*." in the filter: for "Immagine JPEG (*.jpg
        // *.jpeg);;Immagine Bitmap (*.bmp)" that is "jpg". A filter without that pattern sets no
        // default suffix.
        const QRegularExpressionMatch m = firstPattern.match(filter);
        if (m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        // value(0) gives the empty text if the dialog reports no selected file.
        return dialog.selectedFiles().value(0);
    }
};

class DesktopOpener final : public Opener {
public:
    void open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

BoxPrompter g_boxPrompter;
DialogChooser g_dialogChooser;
DesktopOpener g_desktopOpener;

Prompter* g_prompter = nullptr;
FileChooser* g_chooser = nullptr;
Opener* g_opener = nullptr;
Printing* g_printing = nullptr;
Camera* (*g_cameraFactory)(QObject*) = nullptr;
QString g_programFolder;

} // namespace

Prompter& prompter() { return g_prompter ? *g_prompter : g_boxPrompter; }
FileChooser& fileChooser() { return g_chooser ? *g_chooser : g_dialogChooser; }
Opener& opener() { return g_opener ? *g_opener : g_desktopOpener; }
Printing& printing() { return g_printing ? *g_printing : ReportPrinting::printerPrinting(); }
// The factory is what gets replaced, not a camera: each call makes a new camera, owned by the
// caller, from the installed factory or from systemCamera.
Camera* createCamera(QObject* parent) { return (g_cameraFactory ? g_cameraFactory : systemCamera)(parent); }

QString programFolder()
{
    // An empty override means none is set. For example, "/x/bin" becomes "/x/bin/", and a folder
    // already ending in '/' is returned unchanged.
    QString folder = g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void setPrompter(Prompter* p) { g_prompter = p; }
void setFileChooser(FileChooser* f) { g_chooser = f; }
void setOpener(Opener* o) { g_opener = o; }
void setPrinting(Printing* p) { g_printing = p; }
void setCameraFactory(Camera* (*factory)(QObject*)) { g_cameraFactory = factory; }
void setProgramFolder(const QString& folder) { g_programFolder = folder; }

} // namespace Seams
