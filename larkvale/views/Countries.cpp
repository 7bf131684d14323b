/*
 * The country chooser: it loads the list of countries into its flag buttons and acts on a click as
 * the shared CountryAction state says. The constructor takes the window title and the Cancel
 * caption from the language texts, loads the entries and fills the first page. `choose` gets the
 * one chooser window and shows it. A click hides the chooser and records the country in the shared
 * state. For editing, deleting and recovery it then runs a registry command, and the chooser
 * closes only when that command succeeds.
 */
#include "larkvale/views/Countries.h"

#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/ProgramFolder.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "larkvale/shell/WindowRegistry.h"

#include <QFileInfo>
#include <QMainWindow>

namespace lv {
Countries::Countries(QWidget *parent)
    : PictureChooser(QStringLiteral("Countries"), QStringLiteral("CountryButton"), parent)
{
    const LanguageTexts lang;
    setWindowTitle(lang.text(QStringLiteral("Common"), QStringLiteral("ChooseCountry")));
    vbCancel->setText(lang.text(QStringLiteral("Common"), QStringLiteral("Cancel")));
    setEntries(readCountryLines());
    fillButtons();
}

Countries *Countries::choose(bool modal)
{
    Countries *chooser = singleWindowOrMake<Countries>([] { return new Countries(lockableMainWindow()); });
    // showAs sets the modality and centres the window only when it is not yet visible, so calling
    // it again just raises the window.
    chooser->showAs(modal);
    return chooser;
}

Countries *Countries::loaded()
{
    return singleWindow<Countries>();
}

QString Countries::pictureFor(const QString &country) const
{
    // A name that is not a plain country name gets no picture, so it never becomes part of a file
    // path.
    if (!isPlainCountryName(country))
        return QString();
    // The .gif is tried before the .bmp, so when both exist the .gif shows.
    for (const char *ext : {".gif", ".bmp"}) {
        const QString file = ProgramFolder::file(QStringLiteral("FLAGS\\S\\") + country + QLatin1String(ext));
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

void Countries::onButtonClicked(int k)
{
    // entryAt gives an empty string for a button that lies past the end of the list.
    const QString country = entryAt(k);
    hide();
    QWidget *owner = parentWidget();
    LVState &lv = LV();
    switch (lv.CountryAction) {
    case CountryAction::View:
        lv.CurrentCountry = country;
        // The card opens only when the country has an entries file.
        if (countryHasEntriesFile(owner, country))
            WindowRegistry::OpenCountryCard();
        break;
    case CountryAction::Edit:
    case CountryAction::Delete:
        lv.EditCountry = country;
        // The editor starts at the country's first entry.
        lv.EditEntryNo = 1;
        // When the command fails, the chooser stays hidden rather than closed, so it keeps its
        // page.
        if (countryHasEntriesFile(owner, country) && WindowRegistry::runCommand(RegistryCommand::vbAddASong))
            close();
        break;
    case CountryAction::DataRecovery: {
        lv.CurrentCountry = country;
        // A country left with its backup alone (a rewrite that failed
        // half-way, its last entry deleted) is just what recovery is for.
        const bool onlyBackup = isPlainCountryName(country) && !QFileInfo(songsPath(country)).isFile() &&
                                QFileInfo(backupPath(country)).isFile();
        // A country whose songs file is missing but whose backup exists is accepted here, even
        // though it has no entries file.
        if ((onlyBackup || countryHasEntriesFile(owner, country)) &&
            WindowRegistry::runCommand(RegistryCommand::RecoverCountry))
            close();
        break;
    }
    // This action does nothing beyond the hide above.
    case CountryAction::OpenAtEntry: break;
    }
}

} // namespace lv
