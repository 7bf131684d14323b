/*
 * Turns stored media names into real paths and builds the names the installer generates.
 * resolveMediaName sorts a name into a Windows drive path, an absolute path, a name relative to
 * the program folder or a file of the country folder. It passes only plain country names on to the
 * path builders. The flag, logo and picture finders try fixed stems with extensions in a set order
 * and return the first regular file, or an empty string.
 */
#include "database/MediaNames.h"
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"

#include <QFileInfo>
#include <initializer_list>

namespace lv {
bool isFullMediaPath(const QString &name)
{
    // Only the second character is checked, so any name like "a:b" counts as a drive path, as well
    // as "C:\x".
    return name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name[1] == QLatin1Char(':'));
}

QString resolveMediaName(const QString &country, const QString &storedName, MediaNameTest test)
{
    // The country is checked even for an absolute name, so a refused country resolves nothing.
    if (storedName.isEmpty() || !isPlainCountryName(country))
        return QString();
    if (storedName.size() >= 2 && storedName[1] == QLatin1Char(':'))
        return storedName; // a Windows drive path: it does not exist here
    if (storedName.startsWith(QLatin1Char('/')))
        return resolvePath(QString(), storedName);
    // Bare means no separator of either kind. Under Backslash, a name with a separator is taken
    // from the program folder. Under Drive, every name that reaches here goes to the country
    // folder.
    const bool bare = !storedName.contains(QLatin1Char('\\')) && !storedName.contains(QLatin1Char('/'));
    if (test == MediaNameTest::Backslash && !bare)
        return ProgramFolder::file(storedName);
    return countryFile(country, storedName);
}

QString storedMediaName(const QString &field)
{
    // An empty field, or one of only NUL and blanks, names no file. Any other character keeps the
    // whole field, untrimmed.
    for (QChar c : field)
        if (c != QChar(0) && c != QLatin1Char(' '))
            return field;
    return QString();
}

QString ext4(const QString &sourceName)
{
    // The later of the last '/' and '\' marks where the file name starts; with neither, -1 + 1 = 0
    // keeps the whole name. For example, "dir\song.mpeg" gives "song.mpeg" and then "mpeg".
    const qsizetype cut = std::max(sourceName.lastIndexOf(QLatin1Char('/')), sourceName.lastIndexOf(QLatin1Char('\\')));
    const QString file = sourceName.mid(cut + 1);
    return file.right(4);
}

QString generatedPictureName(int year, int slot, const QString &sourceName)
{
    // Slot 1 gives 'a' and slot 2 gives 'b'; for example, year 1999, slot 2 and "x.jpg" give
    // "1999b.jpg".
    return QString::number(year) + QChar(u'a' + (slot - 1)) + ext4(sourceName);
}

QString generatedMediaName(int year, const QString &sourceName)
{
    return QString::number(year) + ext4(sourceName);
}

QString generatedSemiMediaName(int year, const QString &sourceName)
{
    return QString::number(year) + QStringLiteral("semi") + ext4(sourceName);
}

namespace {
QString firstExisting(const QString &stem, std::initializer_list<const char *> extensions)
{
    for (const char *ext : extensions) {
        // Each candidate is resolved through ProgramFolder::file and must be a regular file; the
        // first one in list order wins.
        const QString p = ProgramFolder::file(stem + QLatin1String(ext));
        if (QFileInfo(p).isFile())
            return p;
    }
    return QString();
}
}

QString fallbackPicture(const QString &country, int storedYear, int slot)
{
    // Slots outside 1..5 give no name, so the letter stays within 'a'..'e'.
    if (slot < 1 || slot > 5)
        return QString();
    const QString p =
        countryFile(country, QString::number(storedYear) + QChar(u'a' + (slot - 1)) + QStringLiteral(".jpg"));
    // countryFile is empty for a refused name, and that is checked before the file system is
    // asked.
    return !p.isEmpty() && QFileInfo(p).isFile() ? p : QString();
}

QString largeFlagFile(const QString &country)
{
    // The name is checked before it is joined into the FLAGS path.
    if (!isPlainCountryName(country))
        return QString();
    return firstExisting(QStringLiteral("FLAGS\\L\\") + country, {".gif", ".bmp"});
}

QString smallFlagFile(const QString &country)
{
    if (!isPlainCountryName(country))
        return QString();
    return firstExisting(QStringLiteral("FLAGS\\S\\") + country, {".gif", ".bmp", ".jpg"});
}

QString logoFile(int year)
{
    return firstExisting(QStringLiteral("LOGOS\\") + QString::number(year), {".jpg", ".gif", ".bmp"});
}

QString smallLogoFile(int year)
{
    return firstExisting(QStringLiteral("LOGOS-S\\") + QString::number(year), {".jpg", ".bmp"});
}
} // namespace lv
