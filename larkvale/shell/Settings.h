#pragma once
// The main program's settings (settings.ini in the program folder) and the
// lookup of its language texts (LANG\<LanguageName>.ini).
#include "platform/Ini.h"

#include <QString>

namespace lv {

// The values of the eleven settings keys, as the options dialog hands them to
// SaveSettings.
struct SettingsValues {
    bool showThumbnails = false;    // [General] ShowPics
    bool showTipsAtStartup = false; // [General] TipsAtStartup
    QString languageName;           // [General] WhatLang
    QString lyricsFontName;         // [Appearance] LyricsFont
    QString toolbarIconSet;         // [Appearance] ToolbarSet, "1" to "3"
    bool useWallpaper = false;      // [Appearance] Wallpaper
    QString wallpaperFile;          // [Appearance] WallFile
    bool useInternalViewer = false; // [Internal] ExecViewer
    bool useInternalPlayer = false; // [Internal] ExecPlayer
    bool showPlayerOnSound = false; // [Internal] ExecPlayerB
    bool appendToPlaylist = false;  // [Internal] ExecPlayerC
};

// A stored flag: a number other than 0 is on; "0", "" and any text that is
// not a number are off (so "True" is off and "2" is on).
bool isFlagOn(const QString &stored);
// The toolbar icon set 1 to 3 that a ToolbarIconSet text selects; an empty or
// other text counts as 1.
int toolbarIconSetNumber(const QString &stored);

// The start-up's defaults of the settings variables of LV().
void SetDefaultSettings();
// True when the program folder lies on a CD-ROM or DVD (iso9660 or udf).
bool DetectRunningFromCd();
// Reads the eleven keys of settings.ini (one read of the file) into the
// settings variables of LV(); a missing file or key gives "" (flags off).
// It also runs from a CD-ROM, so that the texts of the chosen language appear
// there too; only writing is refused on a read-only medium.
void LoadSettings();
// Writes the eleven keys; nothing is written while LV().RunningFromCd is on.
// False when nothing or not everything could be written.
bool SaveSettings(const SettingsValues &values);
// The current settings variables as values (for the options dialog).
SettingsValues CurrentSettings();

// The language texts of the whole program: every window takes its captions
// and messages from these two, with the section and key as written in the
// file (`lang.text("Common", "Cancel")`).
//
// The text of key in section of LANG\<LanguageName>.ini in the program
// folder; "" when the file, the section or the key is missing, or when the
// language name is not a plain file name. Read anew on every call.
QString LookupLanguageText(const QString &section, const QString &key);

// The current language file read once, for a window that takes many texts in
// one event (its load): text() gives what LookupLanguageText gives, without
// reading the file again. Keep it only for that event; texts are read anew
// at every load.
class LanguageTexts {
public:
    LanguageTexts();
    QString text(const QString &section, const QString &key) const;

private:
    IniFile file_;
};

} // namespace lv
