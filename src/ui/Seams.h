#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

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
