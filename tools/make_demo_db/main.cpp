// Builds the demo database of the program folder from the readable sources
// in resources/demo: package files (kinds 1 final entry, 2 contest details,
// 4 semi-final entry) written in UTF-8. Texts are converted to Windows-1252;
// letters without a Windows-1252 form lose their accents.
//
//   make_demo_db <source folder> <program folder>
//
// The demo database goes only into a program folder that holds no database
// yet: when countries.lvd exists, nothing is written, so the user's entries,
// flags and logos are never replaced by the demo's.
#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/Cp1252.h"
#include "database/Hosts.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "database/Records.h"
#include "database/SafeReplace.h"
#include "packages/PackageFormat.h"
#include "tools/make_demo_db/GifWriter.h"
#include "tools/make_demo_db/Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QTextStream>

#include <algorithm>

namespace {
// Shared by every function below so each failure message goes to standard error.
QTextStream err(stderr);

// A letter with no Windows-1252 byte becomes its base letter (ğ -> g),
// or '?' when it has none.
QString toWindows1252Letters(const QString &text)
{
    // Walks the text one UTF-16 unit at a time and copies each unit straight through, replaced by
    // its base letter, or replaced by '?'.
    QString out;
    for (QChar c : text) {
        // A literal '?' is kept as it is, because toCp1252Char reports a letter with no
        // Windows-1252 byte by returning '?' too, and the two cases must not be confused.
        if (c == QLatin1Char('?') || lv::toCp1252Char(c) != '?') {
            out += c;
            continue;
        }
        // Built once, on the first letter that needs it; it covers letters whose canonical
        // decomposition gives no Windows-1252 base letter.
        static const QMap<QChar, QChar> special = {{QChar(0x0141), 'L'},
                                                   {QChar(0x0142), 'l'},
                                                   {QChar(0x0110), 'D'},
                                                   {QChar(0x0111), 'd'},
                                                   {QChar(0x0131), 'i'}};
        // Canonical decomposition splits an accented letter into its base letter and combining
        // marks, so base[0] is the letter without its accent; for ğ it gives g.
        const QString base = QString(c).normalized(QString::NormalizationForm_D);
        if (!base.isEmpty() && lv::toCp1252Char(base[0]) != '?')
            out += base[0];
        else
            out += special.value(c, QLatin1Char('?'));
    }
    // Only letters are changed, so lines and field separators reach the package parser as they
    // were.
    return out;
}

// "line: control character U+xxxx" for the first control character of the
// text other than a line end, or "" when it has none.
QString controlCharacterIn(const QString &text)
{
    // Counted from 1 so the line number in the message matches the line a text editor shows.
    int line = 1;
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            ++line;
            continue;
        }
        // A carriage return is skipped, so sources with Windows line ends pass.
        if (c == QLatin1Char('\r'))
            continue;
        // Reports only the first control character found; the code point is written as upper-case
        // hexadecimal padded to at least four digits.
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("%1: control character U+%2; remove it from the source")
                .arg(line)
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    // An empty result means the text passed, which is what readSources tests for.
    return QString();
}

// A list of names longer than a field keeps the whole names that fit.
QString fitNames(const QString &text, int width = lv::SongRecord::TextWidth)
{
    // A single long name, or a text that already fits, comes back unchanged even when longer than
    // width.
    if (text.size() <= width || !text.contains(QLatin1String(", ")))
        return text;
    // With width 10, "Ann, Bob, Carla" (15 characters) loses "Carla" and becomes "Ann, Bob" (8
    // characters).
    QStringList names = text.split(QLatin1String(", "));
    // The first name is always kept, even when it alone is longer than width, so the field is
    // never emptied.
    while (names.size() > 1 && names.join(QLatin1String(", ")).size() > width)
        names.removeLast();
    return names.join(QLatin1String(", "));
}

// Serves both record types; R must provide clearMedia and the setters used below.
template <class R>
R entryRecord(const lv::PackageRecord &p)
{
    // Fields not set here keep the values a new R starts with.
    R r;
    r.clearMedia(); // media fields hold blanks, as every writer pads them
    // QString::toInt gives 0 for text that is not a number, so an empty year, points or place
    // field is stored as 0; the casts then narrow the value to the field's size.
    r.setYear(static_cast<qint16>(p.year().toInt()));
    r.setTitle(fitNames(p.title()));
    r.setArtist(fitNames(p.artist()));
    r.setComposer(fitNames(p.composer()));
    r.setLyricist(fitNames(p.lyricist()));
    r.setPoints(static_cast<qint16>(p.points().toInt()));
    r.setPlace(static_cast<quint8>(p.place().toInt()));
    return r;
}

// Takes the list by value so it can be sorted without changing the caller's list.
template <class R>
bool writeRecords(const QString &path, QList<R> records)
{
    // Ascending Year; a country's 1956 pair (stored 1955, 1956) stays in order.
    std::stable_sort(records.begin(), records.end(), [](const R &a, const R &b) { return a.year() < b.year(); });
    // The file is the records laid end to end, R::Size bytes each, with no header.
    QByteArray bytes;
    for (const R &r : records)
        bytes.append(reinterpret_cast<const char *>(r.data()), R::Size);
    // The whole file is written through replaceFile in one call; only its ok flag is passed on.
    return lv::replaceFile(path, bytes).ok;
}

// Turns a stored program-folder name into a path and creates it with any missing parents; an
// existing folder also counts as success.
bool ensureFolder(const QString &stored)
{
    return QDir().mkpath(lv::ProgramFolder::file(stored));
}

// Collects everything readSources parses, for writeDatabase and drawPictures to use afterwards.
struct Demo {
    // Keyed by year: a later source with the same year replaces the earlier host.
    QMap<int, lv::HostRecord> hosts;
    // Years whose contest details say they have a logo, in the order they were read.
    QList<int> logoYears;
    // Final and semi-final entries keyed by country name; a country may appear in one map only.
    QMap<QString, QList<lv::SongRecord>> finals;
    QMap<QString, QList<lv::SemiSongRecord>> semis;
};

bool readSources(const QString &folder, Demo &demo)
{
    // Sorted by name, so sources are read in the same order on every run and the later file wins
    // when two give the same host year.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.lvu")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        err << "no demo sources in " << folder << Qt::endl;
        return false;
    }
    // Reading stops at the first fault and nothing has been written by then, so a bad source
    // leaves the program folder as it was.
    for (const QString &name : files) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly)) {
            err << "cannot read " << f.fileName() << Qt::endl;
            return false;
        }
        // The control-character check runs on the UTF-8 text, before conversion turns unknown
        // characters into '?'.
        const QString text = QString::fromUtf8(f.readAll());
        // A source holds no control characters but its line ends: a stray
        // one would end up in a record as '?'.
        const QString refusal = controlCharacterIn(text);
        if (!refusal.isEmpty()) {
            err << name << ":" << refusal << Qt::endl;
            return false;
        }
        // Accents are dropped first so toCp1252 meets only characters it can encode or a
        // deliberate '?'.
        const QByteArray bytes = lv::toCp1252(toWindows1252Letters(text));
        for (const lv::PackageRecord &p : lv::parsePackage(bytes).records) {
            // An incomplete record stops the whole run, reported with its file name and line.
            if (!p.complete) {
                err << name << ":" << p.line << ": incomplete record" << Qt::endl;
                return false;
            }
            // Contest details feed only the host list and the logo list.
            if (p.kind() == lv::PackageKind::ContestDetails) {
                const lv::HostRecord h = p.hostRecord();
                demo.hosts.insert(h.year, h);
                if (p.hasLogo())
                    demo.logoYears << h.year;
                continue;
            }
            // Records of any other package kind are skipped.
            if (p.kind() != lv::PackageKind::FinalEntry && p.kind() != lv::PackageKind::SemiFinalEntry)
                continue;
            // The country name becomes a folder and file name later, so a name isPlainCountryName
            // refuses stops the run here.
            if (!lv::isPlainCountryName(p.country())) {
                err << name << ":" << p.line << ": " << lv::refusedCountryNameMessage(p.country()) << Qt::endl;
                return false;
            }
            if (p.kind() == lv::PackageKind::FinalEntry)
                demo.finals[p.country()] << entryRecord<lv::SongRecord>(p);
            else
                demo.semis[p.country()] << entryRecord<lv::SemiSongRecord>(p);
        }
    }
    return true;
}

// Writes the country list first, then the host list, then each country's song files; a failure
// stops at once and leaves what was already written in place.
bool writeDatabase(const Demo &demo)
{
    // Starts from the country list already on disk so existing lines are kept and demo countries
    // are added to them.
    QStringList countries = lv::readCountryLines();
    // Final countries first, then semi-final countries not already among them.
    QStringList all = demo.finals.keys();
    for (const QString &c : demo.semis.keys())
        if (!all.contains(c))
            all << c;
    for (const QString &c : all)
        countries = lv::withCountryInserted(countries, c);
    if (const lv::FileResult r = lv::writeCountryLines(countries); !r) {
        err << r.message << Qt::endl;
        return false;
    }

    // Hosts already on disk are read first and demo hosts of the same year replace them;
    // QMap::values returns them in ascending year.
    QMap<int, lv::HostRecord> hosts;
    for (const lv::HostRecord &h : lv::readHosts())
        hosts.insert(h.year, h);
    for (const lv::HostRecord &h : demo.hosts)
        hosts.insert(h.year, h);
    if (const lv::FileResult r = lv::writeHosts(hosts.values()); !r) {
        err << r.message << Qt::endl;
        return false;
    }

    // Each country gets its folder before its files; only files whose map holds the country are
    // written.
    for (const QString &c : all) {
        if (!ensureFolder(c))
            return false;
        const QString folder = lv::ProgramFolder::file(c);
        if (demo.finals.contains(c) &&
            !writeRecords(lv::resolvePath(folder, QStringLiteral("songs.lv2")), demo.finals[c]))
            return false;
        if (demo.semis.contains(c) &&
            !writeRecords(lv::resolvePath(folder, QStringLiteral("semisongs.lv2")), demo.semis[c]))
            return false;
    }
    return true;
}

// A picture that is already on disk is never replaced, and counts as saved.
bool savePictureIfMissing(const QString &stored, const QImage &img)
{
    const QString path = lv::ProgramFolder::file(stored);
    if (QFileInfo::exists(path))
        return true;
    // The stored name's extension picks the format: .gif goes through the GIF writer, anything
    // else is encoded as JPEG of quality 90.
    bool ok = false;
    if (path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        ok = demo::saveGif(img, path);
    } else {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        // The JPEG is encoded into memory first, so replaceFile writes the finished file in one
        // step.
        ok = buffer.open(QIODevice::WriteOnly) && img.save(&buffer, "JPG", 90) && lv::replaceFile(path, jpeg).ok;
    }
    if (!ok)
        err << "cannot write " << path << Qt::endl;
    return ok;
}

// Creates the four picture folders, then draws a large 120 by 80 and a small 27 by 18 flag for
// every country with entries, then a large and a small logo per logo year.
bool drawPictures(const Demo &demo)
{
    for (const char *f : {"FLAGS\\L", "FLAGS\\S", "LOGOS", "LOGOS-S"})
        if (!ensureFolder(QString::fromLatin1(f)))
            return false;
    // A country with both final and semi-final entries would appear twice without
    // removeDuplicates.
    QStringList all = demo.finals.keys() + demo.semis.keys();
    all.removeDuplicates();
    for (const QString &c : all) {
        if (!savePictureIfMissing(QStringLiteral("FLAGS\\L\\") + c + QStringLiteral(".gif"),
                                  demo::drawFlag(c, 120, 80)) ||
            !savePictureIfMissing(QStringLiteral("FLAGS\\S\\") + c + QStringLiteral(".gif"), demo::drawFlag(c, 27, 18)))
            return false;
    }
    // The flag of the English language file.
    if (!savePictureIfMissing(QStringLiteral("FLAGS\\S\\UK.gif"),
                              demo::drawFlag(QStringLiteral("United Kingdom"), 27, 18)))
        return false;
    for (int year : demo.logoYears) {
        // Every logo year came from a contest-details record that also filled hosts, so the city
        // is found.
        const QImage logo = demo::drawLogo(year, demo.hosts.value(year).city, 300, 240);
        // The small logo is the large one stretched to 97 by 80, ignoring the aspect ratio.
        if (!savePictureIfMissing(QStringLiteral("LOGOS\\%1.jpg").arg(year), logo) ||
            !savePictureIfMissing(QStringLiteral("LOGOS-S\\%1.jpg").arg(year),
                                  logo.scaled(97, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)))
            return false;
    }
    return true;
}
}

// Exit codes: 2 for wrong arguments, 1 when creating the folder or any step fails, 0 on success or
// when a database is already present.
int main(int argc, char **argv)
{
    // The offscreen platform lets the tool draw with QPainter and fonts without a display; a
    // platform the caller sets is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication must exist before images are painted with text.
    QGuiApplication app(argc, argv);
    // arguments() includes the program name, so three entries mean two user arguments.
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: make_demo_db <source folder> <program folder>" << Qt::endl;
        return 2;
    }
    if (!QDir().mkpath(args[2])) {
        err << "cannot create " << args[2] << Qt::endl;
        return 1;
    }
    // The absolute path is set first because every ProgramFolder::file call below resolves against
    // it.
    lv::ProgramFolder::set(QFileInfo(args[2]).absoluteFilePath());
    // The country list file marks an existing database; if present, the tool stops before reading
    // any source.
    if (QFileInfo::exists(lv::ProgramFolder::file(lv::CountriesFileName))) {
        QTextStream(stdout) << "The program folder already holds a database; it is left as it is." << Qt::endl;
        return 0;
    }
    // readSources, writeDatabase and drawPictures run in that order and stop at the first failure.
    Demo demo;
    if (!readSources(args[1], demo) || !writeDatabase(demo) || !drawPictures(demo))
        return 1;
    return 0;
}
