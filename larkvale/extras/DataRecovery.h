#pragma once
// Data recovery: the previous state of a country's final entries, kept in
// backup.lvd by every rewrite of songs.lv2, takes the place of songs.lv2, for
// one country or for all countries at once.
#include <QString>

class QWidget;

namespace lv {

// Puts <country>\backup.lvd in the place of songs.lv2 in one rename (an
// existing songs.lv2 is replaced by it, a missing one is made by it). An
// empty string on success, else why it failed.
QString restoreBackup(const QString &country);

// The country chooser's recovery of CurrentCountry: asks RestoreFile, then
// restores. True when the entries were restored (the chooser then closes).
bool RecoverCountry();

// The Maintenance menu's recovery of every country that has a backup.lvd:
// asks RestoreDatabase first; a country that fails is named in an error
// message, and RestoreDone is shown only when every one succeeded.
bool RecoverAllCountries();

} // namespace lv
