/*
 * Reads and writes update package files, in which each record is a kind field ("1" final entry,
 * "2" contest details, "3" media file, "4" semi-final entry) followed by a fixed number of quoted
 * fields for that kind. parsePackage walks the bytes with a QuotedFieldReader and notes the line
 * on which each record starts. The format functions write one line per record, with fields in the
 * order that PackageRecord's accessors read them. The remaining functions name the package files,
 * archives and folders, find them in the program folder, rename legacy LM<n> names to larkmend<n>,
 * and count the unbroken run of pending numbers from the lowest one.
 */
#include "packages/PackageFormat.h"

#include "database/PathResolver.h"
#include "database/QuotedFieldLine.h"
#include "database/SafeReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace lv {

// Counts are of the fields after the kind field; Other gives 0, which parsePackage takes as "skip
// this kind field".
int packageFieldCount(PackageKind kind)
{
    switch (kind) {
    case PackageKind::FinalEntry:
    case PackageKind::ContestDetails:
    case PackageKind::SemiFinalEntry: return 8;
    case PackageKind::MediaFile: return 6;
    case PackageKind::Other: break;
    }
    return 0;
}

PackageKind packageKindOf(const QString &kindField)
{
    // The kind text is compared exactly, so "01" or " 1" give Other.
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
    return kind() == PackageKind::MediaFile ? field(1) : field(0);
}

QString PackageRecord::year() const
{
    switch (kind()) {
    case PackageKind::ContestDetails: return field(0);
    case PackageKind::MediaFile: return field(2);
    default: return field(1);
    }
}

namespace {

// Counts lines that hold any character other than CR or LF, spaces included; e.g. "a\r\n\r\nb"
// gives 2, and a last line with no line end still counts.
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

void writeEntry(QuotedFieldWriter &w, const PackageEntry &e)
{
    w.text(e.country).text(QString::number(e.year)).text(e.title).text(e.artist).text(e.composer).text(e.lyricist);
    w.text(e.points).number(e.place);
}

// Counts line ends (CR LF as one) in bytes [from, to).
int lineEndsBetween(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    int count = 0;
    for (qsizetype i = from; i < to; ++i) {
        // A CR counts only when no LF follows it, so CR LF, a lone CR and a lone LF each count
        // once; e.g. "a\r\nb\rc" gives 2.
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++count;
    }
    return count;
}

bool existsIn(const QString &folder, const QString &name)
{
    return QFileInfo::exists(resolveIn(folder, name));
}

} // namespace

PackageContents parsePackage(const QByteArray &bytes)
{
    PackageContents contents;
    contents.nonEmptyLines = countNonEmptyLines(bytes);
    QuotedFieldReader reader(bytes);
    qsizetype counted = 0;
    int line = 1;
    while (!reader.atEnd()) {
        PackageRecord record;
        // The Kind's line: where its first character stands.
        qsizetype start = reader.position();
        // Skipping the blanks and line ends left after the previous record's last field moves
        // start onto the kind's first character, so a record that begins on the next line gets
        // that line's number.
        while (start < bytes.size() &&
               (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' || bytes[start] == '\n'))
            ++start;
        // Only the bytes since the previous record's start are scanned, so counting over the whole
        // file stays linear; line starts at 1 for a record at the very start.
        line += lineEndsBetween(bytes, counted, start);
        counted = start;
        record.line = line;
        record.kindText = reader.text();
        const int count = packageFieldCount(record.kind());
        // Only the unknown kind field has been consumed here, so each field that follows it is
        // read in turn as a kind until one reads "1" to "4".
        if (count == 0)
            continue;
        for (int i = 0; i < count; ++i) {
            // A file ending inside a record still keeps that record, flagged incomplete, with the
            // fields read so far.
            if (reader.atEnd()) {
                record.complete = false;
                break;
            }
            record.fields.append(reader.text());
        }
        contents.records.push_back(std::move(record));
    }
    return contents;
}

PackageContents readPackageFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives empty contents with missing set, unlike an empty file,
    // which parses to no records with missing clear.
    if (!file.open(QIODevice::ReadOnly)) {
        PackageContents contents;
        contents.missing = true;
        return contents;
    }
    return parsePackage(file.readAll());
}

QByteArray formatFinalEntry(const PackageEntry &e)
{
    QuotedFieldWriter w;
    w.text(QStringLiteral("1"));
    writeEntry(w, e);
    return w.line();
}

QByteArray formatSemiFinalEntry(const PackageEntry &e)
{
    QuotedFieldWriter w;
    w.text(QStringLiteral("4"));
    writeEntry(w, e);
    return w.line();
}

QByteArray formatContestDetails(const PackageContest &c)
{
    QuotedFieldWriter w;
    w.text(QStringLiteral("2")).text(QString::number(c.year)).text(c.city).text(c.semiFinalDate);
    w.text(c.finalDate).text(c.venue).text(c.presenters).text(c.finalAct);
    // The logo flag is written as the text "Yes" or "No".
    w.text(c.hasLogo ? QStringLiteral("Yes") : QStringLiteral("No"));
    return w.line();
}

QByteArray formatMediaFile(const PackageMedia &m)
{
    QuotedFieldWriter w;
    w.text(QStringLiteral("3")).text(m.mediaType).text(m.country).text(QString::number(m.year));
    w.text(m.fileName).text(m.description).text(m.contestType);
    return w.line();
}

FileResult writePackageFile(const QString &path, const QByteArray &lines)
{
    return replaceFile(path, lines);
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
    // The archive name includes the LMPackages folder with a backslash, and firstFreeArchiveNumber
    // passes it through resolveIn.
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

bool hasPendingPackage(const QString &programFolder)
{
    const QFileInfoList files =
        QDir(programFolder).entryInfoList({QStringLiteral("larkmend*.lvu")}, QDir::Files | QDir::Hidden);
    return !files.isEmpty();
}

bool isPackageMachineryName(const QString &name)
{
    if (name.compare(packageWorkFolderName(), Qt::CaseInsensitive) == 0 ||
        name.compare(packageArchiveFolderName(), Qt::CaseInsensitive) == 0)
        return true;
    // A prefix, optional digits and an optional .lvu suffix, case-insensitive: "LM12",
    // "larkmend3.lvu" and "lvupdate" match, "lm1.zip" does not.
    static const QRegularExpression package(QStringLiteral("^(larkmend|lm|larktemp|lvupdate)[0-9]*(\\.lvu)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return package.match(name).hasMatch();
}

int lowestPendingPackageNumber(const QString &programFolder)
{
    // larkmend<n>.lvu or LM<n>.lvu with n written without leading zeros, as
    // the package names are made (the resolver finds them in any case).
    static const QRegularExpression pending(QStringLiteral("^(larkmend|lm)([1-9][0-9]{0,8})\\.lvu$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Zero means none found; the pattern's leading [1-9] never yields 0, and at most nine digits
    // keep toInt within int range.
    int lowest = 0;
    const QFileInfoList files = QDir(programFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : files) {
        const QRegularExpressionMatch m = pending.match(fi.fileName());
        if (!m.hasMatch())
            continue;
        const int n = m.captured(2).toInt();
        if (lowest == 0 || n < lowest)
            lowest = n;
    }
    return lowest;
}

PendingPackages preparePendingPackages(const QString &programFolder)
{
    PendingPackages run;
    const int first = lowestPendingPackageNumber(programFolder);
    if (first == 0)
        return run;
    int n = first;
    // From the lowest number upward, a legacy LM<n>.lvu with no larkmend<n> is renamed, along with
    // its LM<n> folder when no larkmend<n> folder exists; the walk stops at the first n without a
    // larkmend<n>.lvu file. E.g. larkmend3.lvu, LM4.lvu and larkmend6.lvu: 4 is renamed, 5 ends
    // the run, giving first 3, count 2.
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
    run.count = n - first;
    // When the lowest number came from an LM name whose rename failed, count is 0 and first is
    // reported as 0.
    run.first = run.count > 0 ? first : 0;
    return run;
}

PendingPackages countPendingPackages(const QString &programFolder)
{
    // Like preparePendingPackages, but only larkmend names are looked for and nothing is renamed.
    PendingPackages run;
    static const QRegularExpression pending(QStringLiteral("^larkmend([1-9][0-9]{0,8})\\.lvu$"),
                                            QRegularExpression::CaseInsensitiveOption);
    int first = 0;
    for (const QFileInfo &fi : QDir(programFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = pending.match(fi.fileName());
        if (m.hasMatch() && (first == 0 || m.captured(1).toInt() < first))
            first = m.captured(1).toInt();
    }
    if (first == 0)
        return run;
    int n = first;
    while (QFileInfo(resolveIn(programFolder, pendingPackageFileName(n))).isFile())
        ++n;
    run.first = first;
    run.count = n - first;
    return run;
}

int firstFreePackageNumber(const QString &programFolder, int from)
{
    // A from below 1 starts the search at 1; a number counts as taken when either its larkmend or
    // its LM file exists.
    int n = qMax(from, 1);
    while (QFileInfo(resolveIn(programFolder, pendingPackageFileName(n))).isFile() ||
           QFileInfo(resolveIn(programFolder, legacyPackageFileName(n))).isFile())
        ++n;
    return n;
}

int firstFreeArchiveNumber(const QString &programFolder)
{
    int n = 1;
    while (existsIn(programFolder, packageArchiveName(n)))
        ++n;
    return n;
}

HostRecord PackageRecord::hostRecord() const
{
    HostRecord h;
    // A year text that is not a number gives 0 before the cast to qint16.
    h.year = static_cast<qint16>(year().trimmed().toInt());
    h.city = city();
    h.semiFinalDate = semiFinalDate();
    h.finalDate = finalDate();
    h.venue = venue();
    h.presenters = presenters();
    h.finalAct = finalAct();
    return h;
}

} // namespace lv
