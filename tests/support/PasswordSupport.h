#pragma once
// Helpers for the access password file in tests.
#include "core/Crypt.h"
#include "core/TextRules.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <sys/resource.h>

// The file as the installation and a successful change leave it, for a password as the
// user would type it.
inline QByteArray accessFileFor(const QString& typed)
{
    const QString stored = TextRules::trim(TextRules::upperAZ(typed));
    return "[Accesso]\nValore=" + TCrypt::Encripta(stored).toLatin1() + "\n\n";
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
