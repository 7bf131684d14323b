#pragma once
// The shared module LV: the settings variables, the current selection and the
// other state that several windows of the main program share. One object for
// the whole run; a window copies what it needs when it loads and afterwards
// works on its own copy. Tests reset it with resetLV().
#include <QString>
#include <QStringList>

namespace lv {

// What the next country card, the country chooser or the entry editor does
// with the chosen country.
enum class CountryAction {
    OpenAtEntry,  // a country card opens at CurrentEntryNo
    View,         // a country card opens at its first entry (or at GoToYear)
    Edit,         // the entry editor edits the country's entries
    Delete,       // the entry editor deletes the country's entries
    DataRecovery, // the country's previous entries are restored
};

struct LVState {
    // Settings variables (settings.ini); the defaults are those set by the
    // start-up before LoadSettings runs.
    bool ShowThumbnails = true;
    bool ShowTipsAtStartup = true;
    QString LanguageName;
    QString LyricsFontName = QStringLiteral("MS Sans Serif");
    QString ToolbarIconSet = QStringLiteral("1");
    bool UseWallpaper = true;
    QString WallpaperFile;
    bool UseInternalViewer = false;
    bool UseInternalPlayer = false;
    bool ShowPlayerOnSound = false;
    bool AppendToPlaylist = false;

    // Current selection, set by a caller before it opens a window.
    QString CurrentCountry;
    QString CurrentYear; // the contest year as four characters
    lv::CountryAction CountryAction = lv::CountryAction::OpenAtEntry;
    int CurrentEntryNo = 0;
    int GoToYear = 0;
    QString EditCountry;
    int EditEntryNo = 0;
    int EditEntryCount = 0;
    qint16 LastCountryIndex = -1;
    bool ExportAsText = false;
    bool PlayerLoaded = false;
    int PlayingIndex = 0;
    int ViewerZoomPercent = 100;
    bool RunningFromCd = false;
    QStringList LanguageNames;
};

LVState &LV();
// Back to a fresh state (the values before the start-up ran).
void resetLV();

} // namespace lv
