#pragma once
// Media file names stored in records, the names the installer generates, and
// the picture files found by name (fallback pictures, flags, logos).
#include <QString>

namespace lv {

// How a view tells a name relative to the country folder from a full path.
enum class MediaNameTest {
    // A name without '\' and '/' is a file of the country folder; any other
    // name is taken as it stands (relative names from the program folder).
    Backslash,
    // A name starting with '/' or whose second character is ':' (a Windows
    // drive path, which does not exist here) is a full path; every other name
    // is relative to the country folder.
    Drive,
};

// True when the drive test takes the name for a full path.
bool isFullMediaPath(const QString &name);
// The name a media field holds: empty when the field holds only blanks and
// zero bytes (a field that was never written names no file).
QString storedMediaName(const QString &field);
// The real path of a stored media name (trimmed by the record reader), found
// without regard to case. Empty name or refused country: "".
QString resolveMediaName(const QString &country, const QString &storedName, MediaNameTest test);

// The last four characters of a source file's name (".mp3", "jpeg", "e.rm").
QString ext4(const QString &sourceName);
// Generated names: picture slot 1..5 -> Year + 'a'..'e' + ext4; sound or video
// -> Year + ext4; semi-final media -> Year + "semi" + ext4.
QString generatedPictureName(int year, int slot, const QString &sourceName);
QString generatedMediaName(int year, const QString &sourceName);
QString generatedSemiMediaName(int year, const QString &sourceName);

// <country>\<Year><letter>.jpg for picture slot 1..5 (Year as stored), when
// it exists; else "".
QString fallbackPicture(const QString &country, int storedYear, int slot);

// The first existing file, found without regard to case; "" when none exists.
QString largeFlagFile(const QString &country); // FLAGS\L\<country>.gif, .bmp
QString smallFlagFile(const QString &country); // FLAGS\S\<country>.gif, .bmp, .jpg
QString logoFile(int year);                    // LOGOS\<Year>.jpg, .gif, .bmp
QString smallLogoFile(int year);               // LOGOS-S\<Year>.jpg, .bmp

} // namespace lv
