#pragma once
// Helpers for the access password file in tests.
#include "core/Crypt.h"
#include "core/TextRules.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <csignal>
#include <sys/resource.h>

// The file as the installation and a successful change leave it, for a password as the
// user would type it.
inline QByteArray accessFileFor(const QString& typed)
{
    const QString stored = TextRules::trim(TextRules::upperAZ(typed));
    return "[Accesso]\nValore=" + TCrypt::Encripta(stored).toLatin1() + "\n\n";
}

// Every text that a window and its widgets show or hand to an accessibility client:
// captions, tips, accessible names and descriptions, label, button and edit texts, and
// what each widget's accessible interface gives for every kind of text. A password edit's
// own text, which is what the user typed into it, is left out: it shows only its mask.
inline QStringList exposedTexts(QWidget* window)
{
    QStringList texts;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : std::as_const(widgets)) {
        texts << w->windowTitle() << w->toolTip() << w->statusTip() << w->whatsThis() << w->accessibleName()
              << w->accessibleDescription();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            texts << edit->displayText() << edit->placeholderText();
            if (edit->echoMode() == QLineEdit::Normal)
                texts << edit->text();
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a)
            continue;
        for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                       QAccessible::Help, QAccessible::Accelerator, QAccessible::UserText})
            texts << a->text(kind);
        if (QAccessibleTextInterface* text = a->textInterface())
            texts << text->text(0, text->characterCount());
        if (QAccessibleValueInterface* value = a->valueInterface())
            texts << value->currentValue().toString();
    }
    return texts;
}

// The exposed texts of the windows that hold a password as typed (in any case, blanks
// around it), as stored (upper-cased and trimmed) or enciphered as in the file.
inline QStringList textsHoldingPasswords(const QList<QWidget*>& windows, const QStringList& typed)
{
    QStringList forms;
    for (const QString& t : typed) {
        const QString stored = TextRules::trim(TextRules::upperAZ(t));
        forms << stored << TCrypt::Encripta(stored);
    }
    QStringList holding;
    for (QWidget* window : windows)
        for (const QString& text : exposedTexts(window))
            for (const QString& form : std::as_const(forms))
                if (text.contains(form, Qt::CaseInsensitive))
                    holding << window->objectName() + QStringLiteral(": ") + text;
    return holding;
}

// While it lives, no file of this process can grow beyond `bytes`: a write past it fails
// as on a full disk, for root as well. The signal the kernel would send is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"

// The three switched windows of access, as start-up makes them, each named after its
// global instance so a ShowHideLog can tell them apart; gone again with the object.
struct AccessWindows {
    AccessWindows()
    {
        frmPassword = new TfrmPassword;
        frmPassword->setObjectName(QStringLiteral("frmPassword"));
        frmAvvio = new TfrmAvvio;
        frmAvvio->setObjectName(QStringLiteral("frmAvvio"));
        frmCambiaPassword = new TfrmCambiaPassword;
        frmCambiaPassword->setObjectName(QStringLiteral("frmCambiaPassword"));
    }
    ~AccessWindows()
    {
        delete frmCambiaPassword;
        delete frmAvvio;
        delete frmPassword;
        frmCambiaPassword = nullptr;
        frmAvvio = nullptr;
        frmPassword = nullptr;
    }
    AccessWindows(const AccessWindows&) = delete;
    AccessWindows& operator=(const AccessWindows&) = delete;
};
