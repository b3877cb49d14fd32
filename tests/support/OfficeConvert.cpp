/*
 * Converts a file with the office suite run headless, each call with a fresh temporary profile and
 * a new output folder under the caller's, which is kept. Any failing step returns an empty path
 * and, when `error` is non-null, a reason.
 */
#include "OfficeConvert.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace OfficeConvert {

namespace {
QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}
} // namespace

bool available()
{
    return !program().isEmpty();
}

QString convert(const QString& input, const QString& format, const QString& outFolder,
                QString* error, const QString& locale)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (!available())
        return fail(QStringLiteral("soffice not found"));

    QTemporaryDir profile;
    if (!profile.isValid())
        return fail(QStringLiteral("no profile folder"));
    QTemporaryDir out(QDir(outFolder).filePath(QStringLiteral("office-XXXXXX")));
    // The output folder stays after return so the returned path remains valid; the profile folder
    // is removed with `profile`.
    out.setAutoRemove(false);
    if (!out.isValid())
        return fail(QStringLiteral("no output folder"));

    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    if (!locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        soffice.setProcessEnvironment(environment);
    }
    soffice.start(program(),
                  {QStringLiteral("-env:UserInstallation=")
                       + QUrl::fromLocalFile(profile.path()).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"),
                   QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
                   out.path(), input});
    // A run over three minutes is killed and waited for before the call fails.
    if (!soffice.waitForFinished(180000)) {
        soffice.kill();
        soffice.waitForFinished();
        return fail(QStringLiteral("soffice did not finish"));
    }
    const QString log = QString::fromLocal8Bit(soffice.readAll());
    // For "txt:Text" only "txt" is the extension, so input "menu.doc" is looked for as "menu.txt"
    // in the output folder.
    const QString extension = format.section(QLatin1Char(':'), 0, 0);
    const QString result = QDir(out.path()).filePath(QFileInfo(input).completeBaseName()
                                                     + QLatin1Char('.') + extension);
    // A nonzero exit or a missing result fails with the suite's merged output as the reason.
    if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0
        || !QFileInfo::exists(result))
        return fail(QStringLiteral("conversion failed: ") + log);
    return result;
}

} // namespace OfficeConvert
