#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QPrintDialog;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;
class Printable;

// Everything a handler would block on, or that reaches outside the program, goes through
// these few interfaces. The program installs the real ones at start; tests install fakes
// (tests/support) and never block on a dialog.
namespace Seams {

enum class MessageKind { Information, Warning, Error };

class Prompter {
public:
    virtual ~Prompter() = default;
    // Message box of a kind with the buttons OK and Cancel; the answer is ignored.
    virtual void message(QWidget* parent, MessageKind kind, const QString& text) = 0;
    // Question with Yes and No; false only when the user answers No.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // Plain message box with OK only.
    virtual void plain(QWidget* parent, const QString& text) = 0;
    // Error box with OK only, for a failure that leaves nothing to cancel. Replacements
    // that do not tell it apart may leave it to message().
    virtual void failure(QWidget* parent, const QString& text) { message(parent, MessageKind::Error, text); }
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Filters are Qt filters ("Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)").
    // Both return the empty text when the user cancels. The save dialog gives a name typed
    // without an extension the filter's first one, and asks before replacing a file.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& fileName) = 0;
};

// Hands a file, web address or mail link to the desktop's default application.
class Opener {
public:
    virtual ~Opener() = default;
    virtual void open(const QUrl& url) = 0;
};

class Printing {
public:
    virtual ~Printing() = default;
    // Print dialog (default printer offered), then the pages to the chosen printer.
    // Throws std::exception when rendering fails.
    virtual void print(QWidget* parent, const Printable& document) = 0;
    // Print preview window, modal.
    virtual void preview(QWidget* parent, const Printable& document) = 0;
};

// Sends the document to a printer the print dialog has set up: on the document's own
// paper orientation (the dialogs offer the other one), in full-page mode so that the
// document keeps its own margins whatever the printer's hardware margins, with the
// dialog's page range and page order and as many copies as the printer does not make
// itself. Throws std::exception when the printer refuses or rendering fails.
// A PDF file carries every choice of the dialog that a PDF can carry (colour mode, page,
// resolution, title as well); it is printed into a temporary file first, checked whole and
// only then put in the place of the chosen file, so that a print that fails (a full disk)
// leaves an earlier file as it was and no new file at all.
void printOn(QPrinter& printer, const Printable& document);

// The print dialog offers only the pages the document has.
void offerDocumentPages(QPrintDialog& dialog, const Printable& document);

// A preview window keeps only the controls that act on a document of its own fixed page:
// the orientation buttons and the page setup are left out, and its print command runs
// `print` in place of the preview's own.
void keepActingControls(QPrintPreviewDialog& dialog, const std::function<void()>& print);

// The default camera. Frames arrive on the user-interface thread, newest only.
class Camera : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0; // with no camera: nothing happens
signals:
    void frameReady(const QImage& frame);
};

Prompter& prompter();
FileChooser& fileChooser();
Opener& opener();
Printing& printing();
// A new camera for one camera window; the caller owns it.
Camera* createCamera(QObject* parent);

// The folder of the executable, with a trailing '/': every file of the program lives there.
QString programFolder();

// Installation of replacements (tests); nullptr restores the real one.
void setPrompter(Prompter* p);
void setFileChooser(FileChooser* f);
void setOpener(Opener* o);
void setPrinting(Printing* p);
void setCameraFactory(Camera* (*factory)(QObject* parent));
void setProgramFolder(const QString& folder); // empty restores the executable's folder

} // namespace Seams
