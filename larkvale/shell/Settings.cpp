/*
 * Moves the settings keys of settings.ini into and out of the shared LV() state, and reads
 * language texts from the ini file that LV().LanguageName selects. LoadSettings loads one IniFile
 * and stores each key, turning flags into booleans through isFlagOn. SaveSettings writes a
 * SettingsValues in one call unless LV().RunningFromCd is set. CurrentSettings copies the LV()
 * variables back into a SettingsValues for the options dialog. LanguageTexts loads its file when
 * it is built, so it reflects the language name of that moment.
 */
#include "larkvale/shell/Settings.h"

#include "database/CountryName.h"
#include "database/ProgramFolder.h"
#include "larkvale/shell/LV.h"
#include "platform/DriveTest.h"
#include "platform/Ini.h"

#include <cmath>

namespace lv {
namespace {
const QString kSettingsFile = QStringLiteral("settings.ini");
const QString kGeneral = QStringLiteral("General");
const QString kAppearance = QStringLiteral("Appearance");
const QString kInternal = QStringLiteral("Internal");

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
}

bool isFlagOn(const QString &stored)
{
    bool ok = false;
    const double v = stored.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && v != 0.0;
}

int toolbarIconSetNumber(const QString &stored)
{
    // Only the exact texts "2" and "3" select another set; " 2" or "02" fall back to 1.
    if (stored == QLatin1String("2"))
        return 2;
    if (stored == QLatin1String("3"))
        return 3;
    return 1;
}

// These are the same values as LVState's member defaults, so calling it right after resetLV
// changes nothing; the selection fields are left alone.
void SetDefaultSettings()
{
    LVState &s = LV();
    s.ShowThumbnails = true;
    s.ShowTipsAtStartup = true;
    s.LanguageName.clear();
    s.LyricsFontName = QStringLiteral("MS Sans Serif");
    s.ToolbarIconSet = QStringLiteral("1");
    s.UseWallpaper = true;
    s.WallpaperFile.clear();
    s.UseInternalViewer = false;
    s.UseInternalPlayer = false;
    s.ShowPlayerOnSound = false;
    s.AppendToPlaylist = false;
}

bool DetectRunningFromCd()
{
    return isOnOpticalDisc(ProgramFolder::path());
}

void LoadSettings()
{
    const IniFile ini = IniFile::load(iniFilePath(kSettingsFile, QString()));
    // Every key is read from the one loaded IniFile with the same IniBufferSize limit, so the file
    // is read only once for all eleven keys.
    auto text = [&](const QString &section, const QString &key) { return ini.value(section, key, IniBufferSize); };
    LVState &s = LV();
    s.ShowThumbnails = isFlagOn(text(kGeneral, QStringLiteral("Showpics")));
    s.ShowTipsAtStartup = isFlagOn(text(kGeneral, QStringLiteral("TipsAtStartup")));
    s.LanguageName = text(kGeneral, QStringLiteral("WhatLang"));
    s.LyricsFontName = text(kAppearance, QStringLiteral("LyricsFont"));
    // The toolbar text is stored as read, without checking it; toolbarIconSetNumber turns any text
    // into a set from 1 to 3.
    s.ToolbarIconSet = text(kAppearance, QStringLiteral("ToolbarSet"));
    s.UseWallpaper = isFlagOn(text(kAppearance, QStringLiteral("Wallpaper")));
    s.WallpaperFile = text(kAppearance, QStringLiteral("WallFile"));
    s.UseInternalViewer = isFlagOn(text(kInternal, QStringLiteral("ExecViewer")));
    s.UseInternalPlayer = isFlagOn(text(kInternal, QStringLiteral("ExecPlayer")));
    s.ShowPlayerOnSound = isFlagOn(text(kInternal, QStringLiteral("ExecPlayerB")));
    s.AppendToPlaylist = isFlagOn(text(kInternal, QStringLiteral("ExecPlayerC")));
}

bool SaveSettings(const SettingsValues &v)
{
    // This is checked before any key is built: from a read-only medium the call returns false and
    // writes nothing.
    if (LV().RunningFromCd)
        return false;
    const QList<IniEntry> keys = {
        {kGeneral, QStringLiteral("ShowPics"), flagText(v.showThumbnails)},
        {kGeneral, QStringLiteral("TipsAtStartup"), flagText(v.showTipsAtStartup)},
        {kGeneral, QStringLiteral("WhatLang"), v.languageName},
        {kAppearance, QStringLiteral("LyricsFont"), v.lyricsFontName},
        {kAppearance, QStringLiteral("ToolbarSet"), v.toolbarIconSet},
        {kAppearance, QStringLiteral("Wallpaper"), flagText(v.useWallpaper)},
        {kAppearance, QStringLiteral("WallFile"), v.wallpaperFile},
        {kInternal, QStringLiteral("ExecViewer"), flagText(v.useInternalViewer)},
        {kInternal, QStringLiteral("ExecPlayer"), flagText(v.useInternalPlayer)},
        {kInternal, QStringLiteral("ExecPlayerB"), flagText(v.showPlayerOnSound)},
        {kInternal, QStringLiteral("ExecPlayerC"), flagText(v.appendToPlaylist)},
    };
    // The eleven keys go into the file in one write.
    return WriteIniStrings(keys, kSettingsFile);
}

SettingsValues CurrentSettings()
{
    const LVState &s = LV();
    SettingsValues v;
    v.showThumbnails = s.ShowThumbnails;
    v.showTipsAtStartup = s.ShowTipsAtStartup;
    v.languageName = s.LanguageName;
    v.lyricsFontName = s.LyricsFontName;
    v.toolbarIconSet = s.ToolbarIconSet;
    v.useWallpaper = s.UseWallpaper;
    v.wallpaperFile = s.WallpaperFile;
    v.useInternalViewer = s.UseInternalViewer;
    v.useInternalPlayer = s.UseInternalPlayer;
    v.showPlayerOnSound = s.ShowPlayerOnSound;
    v.appendToPlaylist = s.AppendToPlaylist;
    return v;
}

QString LookupLanguageText(const QString &section, const QString &key)
{
    // A LanguageTexts is built for each call, so the language file is loaded again for every
    // single text.
    return LanguageTexts().text(section, key);
}

LanguageTexts::LanguageTexts()
{
    // The language name becomes a file name: a name that is not one plain
    // file name (a path, "..") reads as a missing file.
    const QString &name = LV().LanguageName;
    // A name failing the check leaves file_ default-built, so every text() lookup gives "" as for
    // a missing file.
    if (isPlainFileName(name))
        file_ = IniFile::load(iniFilePath(QStringLiteral("LANG\\") + name + QStringLiteral(".ini"), QString()));
}

QString LanguageTexts::text(const QString &section, const QString &key) const
{
    return file_.value(section, key, IniBufferSize);
}

} // namespace lv
