#include "larkvale/extras/DataRecovery.h"

#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "platform/DialogHost.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lv {
namespace {

QString message(const char *key)
{
    return LookupLanguageText(QStringLiteral("Messages"), QLatin1String(key));
}

const QString ConfirmTitle = QStringLiteral("Comfirm Data Recovery");

} // namespace

QString restoreBackup(const QString &country)
{
    if (!isPlainCountryName(country))
        return refusedCountryNameMessage(country);
    const QString backup = backupPath(country);
    const QString songs = songsPath(country);
    // One rename replaces songs.lv2: at no moment is the country left
    // without entries, and a failure leaves both files as they were.
    if (std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(songs).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

bool RecoverCountry()
{
    QWidget *owner = lockableMainWindow();
    const QString country = LV().CurrentCountry;
    if (showMessage(owner, message("RestoreFile"), MsgIcon::Question, MsgButtons::YesNo, ConfirmTitle) !=
        MsgAnswer::Yes)
        return false;
    if (!isPlainCountryName(country)) {
        showMessage(owner, refusedCountryNameMessage(country), MsgIcon::Critical);
        return false;
    }
    if (!QFileInfo(backupPath(country)).isFile()) {
        showMessage(owner, message("NoBackupFile"), MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Not Done"));
        return false;
    }
    const QString error = restoreBackup(country);
    if (!error.isEmpty()) {
        showMessage(owner,
                    QStringLiteral("The previous entries of %1 could not be restored (%2). Its entries were "
                                   "left as they were.")
                        .arg(country, error),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Not Done"));
        return false;
    }
    showMessage(owner, message("RestoreDone"), MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Done"));
    return true;
}

bool RecoverAllCountries()
{
    QWidget *owner = lockableMainWindow();
    if (showMessage(owner, message("RestoreDatabase"), MsgIcon::Question, MsgButtons::YesNo, ConfirmTitle) !=
        MsgAnswer::Yes)
        return false;
    QStringList failures;
    {
        ProgressBox progress(QStringLiteral("Operation in progress..."), LV().LastCountryIndex + 1);
        const WaitCursor busy;
        for (const QString &country : readCountryLines()) {
            if (country.isEmpty())
                continue;
            progress.step();
            if (!isPlainCountryName(country)) {
                failures << refusedCountryNameMessage(country);
                continue;
            }
            if (!QFileInfo(backupPath(country)).isFile())
                continue;
            const QString error = restoreBackup(country);
            if (!error.isEmpty())
                failures << QStringLiteral("%1: %2").arg(country, error);
        }
    }
    if (!failures.isEmpty()) {
        showMessage(owner,
                    QStringLiteral("The previous entries of these countries could not be restored; their entries "
                                   "were left as they were:\n") +
                        failures.join(QLatin1Char('\n')),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Not Done"));
        return false;
    }
    showMessage(owner, message("RestoreDone"), MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Done"));
    return true;
}

} // namespace lv
