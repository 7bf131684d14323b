/*
 * Reads and writes update package files: comma-separated records in the Windows-1252 code page,
 * each opening with a kind field that sets how many fields follow. parsePackage walks the bytes
 * through FieldStream, which ignores line ends, so a record is cut by its field count and not by
 * its line; PackageRecord's accessors then pick fields by kind. The format functions build the
 * same layout for writing, and writePackageFile saves it whole. The naming and counting functions
 * find the numbered pending packages in the program folder and move LM-named ones to larkmend
 * names.
 */
#include "larkmend/PackageFormat.h"

#include "database/Cp1252.h"
#include "database/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lv {

// The count leaves out the kind field itself. An entry is country, year, title, artist, composer,
// lyricist, points and place, as formatEntry writes them, and a media record has the six fields
// formatMediaFile writes. Zero marks a kind whose fields are unknown, which parsePackage skips.
int packageFieldCount(PackageKind kind)
{
    switch (kind) {
    case PackageKind::FinalEntry:
    case PackageKind::ContestDetails:
    case PackageKind::SemiFinalEntry:
        return 8;
    case PackageKind::MediaFile:
        return 6;
    case PackageKind::Other:
        break;
    }
    return 0;
}

// The whole field must match exactly: an unquoted field arrives trimmed, but a quoted "1 " keeps
// its blank and gives Other.
PackageKind packageKindOf(const QString &kindField)
{
    if (kindField == QLatin1String("1"))
        return PackageKind::FinalEntry;
    if (kindField == QLatin1String("2"))
        return PackageKind::ContestDetails;
    if (kindField == QLatin1String("3"))
        return PackageKind::MediaFile;
    if (kindField == QLatin1String("4"))
        return PackageKind::SemiFinalEntry;
    return PackageKind::Other;
}

QString PackageRecord::country() const
{
    // Media records begin with the media type, so their country sits one field later than in
    // entries.
    return kind() == PackageKind::MediaFile ? field(1) : field(0);
}

QString PackageRecord::year() const
{
    // Contest details have no country, so their year comes first; media records hold it third and
    // entries second.
    switch (kind()) {
    case PackageKind::ContestDetails:
        return field(0);
    case PackageKind::MediaFile:
        return field(2);
    default:
        return field(1);
    }
}

namespace {

// Reads fields one after another without regard to line ends: a quoted field
// runs to its closing quote (whatever follows it up to the next comma or line
// end is dropped), an unquoted field runs to the next comma or line end and
// loses its leading and trailing blanks. An empty line gives one empty field.
class FieldStream {
public:
    explicit FieldStream(const QByteArray &bytes) : b_(bytes) {}

    bool atEnd() const { return pos_ >= b_.size(); }
    int line() const { return line_; }

    QString next()
    {
        const qsizetype n = b_.size();
        while (pos_ < n && (b_[pos_] == ' ' || b_[pos_] == '\t'))
            ++pos_;
        QByteArray text;
        // Quotes have no escape: the first quote after the opening one ends the field.
        if (pos_ < n && b_[pos_] == '"') {
            ++pos_;
            const qsizetype start = pos_;
            while (pos_ < n && b_[pos_] != '"') {
                if (b_[pos_] == '\n')
                    ++line_;
                ++pos_;
            }
            text = b_.mid(start, pos_ - start);
            // An unclosed quote runs the field to the end of the bytes.
            if (pos_ < n)
                ++pos_; // closing quote
            while (pos_ < n && b_[pos_] != ',' && b_[pos_] != '\r' && b_[pos_] != '\n')
                ++pos_;
        } else {
            const qsizetype start = pos_;
            while (pos_ < n && b_[pos_] != ',' && b_[pos_] != '\r' && b_[pos_] != '\n')
                ++pos_;
            text = b_.mid(start, pos_ - start).trimmed();
        }
        skipDelimiter();
        return fromCp1252(text);
    }

private:
    // A CR LF pair counts as one line end, and so does a lone CR or a lone LF.
    void skipDelimiter()
    {
        const qsizetype n = b_.size();
        if (pos_ >= n)
            return;
        if (b_[pos_] == ',') {
            ++pos_;
            return;
        }
        if (b_[pos_] == '\r') {
            ++pos_;
            if (pos_ < n && b_[pos_] == '\n')
                ++pos_;
            ++line_;
            return;
        }
        if (b_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
    }

    // A reference, so the bytes must outlive the stream; parsePackage keeps both in one scope.
    const QByteArray &b_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

// Counts lines holding at least one character other than CR or LF, and blanks count as content.
// For a, CR LF, CR LF, b: the CR after a counts one line, the empty line adds none, and the
// unterminated b line is counted at the end, giving 2.
int countNonEmptyLines(const QByteArray &bytes)
{
    int count = 0;
    bool content = false;
    for (char c : bytes) {
        if (c == '\n' || c == '\r') {
            if (content)
                ++count;
            content = false;
        } else {
            content = true;
        }
    }
    return content ? count + 1 : count;
}

// Double quotes become single quotes because FieldStream ends a quoted field at its first inner
// quote and has no escape for one.
QByteArray quoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return '"' + toCp1252(t) + '"';
}

QByteArray quotedNumber(int n)
{
    return '"' + QByteArray::number(n) + '"';
}

// The kind arrives already quoted; place is the one field written without quotes.
QByteArray formatEntry(const char *kind, const PackageEntry &e)
{
    return QByteArray(kind) + ',' + quoted(e.country) + ',' + quotedNumber(e.year) + ',' + quoted(e.title) +
           ',' + quoted(e.artist) + ',' + quoted(e.composer) + ',' + quoted(e.lyricist) + ',' +
           quoted(e.points) + ',' + QByteArray::number(e.place) + "\r\n";
}

bool existsIn(const QString &folder, const QString &name)
{
    return QFileInfo::exists(resolveIn(folder, name));
}

} // namespace

// A kind with no field count consumes only that one field, so an empty line or an unknown kind is
// dropped and the next field is read as a kind. A record cut short by the end of the bytes is
// still kept, with complete false and only the fields read so far.
PackageContents parsePackage(const QByteArray &bytes)
{
    PackageContents contents;
    contents.nonEmptyLines = countNonEmptyLines(bytes);
    FieldStream stream(bytes);
    while (!stream.atEnd()) {
        PackageRecord record;
        record.line = stream.line();
        record.kindText = stream.next();
        const int count = packageFieldCount(record.kind());
        if (count == 0)
            continue;
        for (int i = 0; i < count; ++i) {
            if (stream.atEnd()) {
                record.complete = false;
                break;
            }
            record.fields.append(stream.next());
        }
        contents.records.push_back(std::move(record));
    }
    return contents;
}

// An unopenable file is flagged as missing instead of being parsed, since empty bytes would parse
// to no records and pass as an empty package.
PackageContents readPackageFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PackageContents contents;
        contents.missing = true;
        return contents;
    }
    return parsePackage(file.readAll());
}

QByteArray formatFinalEntry(const PackageEntry &e)
{
    return formatEntry("\"1\"", e);
}

QByteArray formatSemiFinalEntry(const PackageEntry &e)
{
    return formatEntry("\"4\"", e);
}

QByteArray formatContestDetails(const PackageContest &c)
{
    return "\"2\"," + quotedNumber(c.year) + ',' + quoted(c.city) + ',' + quoted(c.semiFinalDate) + ',' +
           quoted(c.finalDate) + ',' + quoted(c.venue) + ',' + quoted(c.presenters) + ',' +
           quoted(c.finalAct) + ',' + quoted(c.hasLogo ? QStringLiteral("Yes") : QStringLiteral("No")) +
           "\r\n";
}

QByteArray formatMediaFile(const PackageMedia &m)
{
    return "\"3\"," + quoted(m.mediaType) + ',' + quoted(m.country) + ',' + quotedNumber(m.year) + ',' +
           quoted(m.fileName) + ',' + quoted(m.description) + ',' + quoted(m.contestType) + "\r\n";
}

// QSaveFile replaces the target only on commit, so a short write returns false and leaves any
// existing file as it was.
bool writePackageFile(const QString &path, const QByteArray &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(lines) != lines.size())
        return false;
    return file.commit();
}

QString pendingPackageFileName(int n)
{
    return QStringLiteral("larkmend%1.lvu").arg(n);
}

QString pendingPackageFolderName(int n)
{
    return QStringLiteral("larkmend%1").arg(n);
}

QString legacyPackageFileName(int n)
{
    return QStringLiteral("LM%1.lvu").arg(n);
}

QString legacyPackageFolderName(int n)
{
    return QStringLiteral("LM%1").arg(n);
}

QString packageArchiveName(int n)
{
    return QStringLiteral("LMPackages\\larkmend%1.zip").arg(n);
}

QString packageWorkFolderName()
{
    return QStringLiteral("Larkmends");
}

QString packageArchiveFolderName()
{
    return QStringLiteral("LMPackages");
}

// The wildcard also matches names with no number, and hidden files count too.
bool hasPendingPackage(const QString &programFolder)
{
    const QFileInfoList files = QDir(programFolder)
                                    .entryInfoList({QStringLiteral("larkmend*.lvu")},
                                                   QDir::Files | QDir::Hidden);
    return !files.isEmpty();
}

int preparePendingPackages(const QString &programFolder)
{
    int n = 1;
    for (;; ++n) {
        const QString legacy = resolveIn(programFolder, legacyPackageFileName(n));
        const QString current = resolveIn(programFolder, pendingPackageFileName(n));
        if (QFileInfo(legacy).isFile() && !QFileInfo::exists(current)) {
            if (QFile::rename(legacy, QDir(programFolder).filePath(pendingPackageFileName(n)))) {
                const QString legacyFolder = resolveIn(programFolder, legacyPackageFolderName(n));
                if (QFileInfo(legacyFolder).isDir() && !existsIn(programFolder, pendingPackageFolderName(n)))
                    QDir().rename(legacyFolder, QDir(programFolder).filePath(pendingPackageFolderName(n)));
            }
        }
        if (!QFileInfo(resolveIn(programFolder, pendingPackageFileName(n))).isFile())
            break;
    }
    return n - 1;
}

// The same stop rule without renaming: nothing at number 1 gives 0 even when later numbers exist.
int countPendingPackages(const QString &programFolder)
{
    int n = 1;
    while (QFileInfo(resolveIn(programFolder, pendingPackageFileName(n))).isFile())
        ++n;
    return n - 1;
}

// Returns the lowest number with no archive; numbers past the first gap are never looked at.
int firstFreeArchiveNumber(const QString &programFolder)
{
    int n = 1;
    while (existsIn(programFolder, packageArchiveName(n)))
        ++n;
    return n;
}

} // namespace lv
