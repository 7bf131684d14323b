#include "database/Lyrics.h"
#include "database/CountryList.h"
#include "database/Cp1252.h"
#include "database/DeviceWrite.h"
#include "database/EntryFiles.h"
#include "database/RecordFile.h"

#include <QSaveFile>

namespace lv {
QString lyricsPath(const QString &country, int storedYear)
{
    return countryFile(country, QString::number(storedYear) + QStringLiteral(".lvd"));
}

QString readLyricsText(const QString &path, bool *missing)
{
    QString text;
    bool first = true;
    for (const QByteArray &line : splitLines(detail::readWholeFile(path, missing))) {
        if (!first)
            text += QStringLiteral("\r\n");
        first = false;
        if (line.startsWith("\xFF\xFE"))
            text += fromCp1252(line.constData() + 2, line.size() - 2);
        else
            text += fromCp1252(line);
    }
    return text;
}

QStringList readLyricsLines(const QString &path, bool *missing)
{
    QStringList lines;
    for (const QByteArray &line : splitLines(detail::readWholeFile(path, missing)))
        lines << fromCp1252(line);
    return lines;
}

FileResult writeLyrics(const QString &path, const QString &text)
{
    // Every line break becomes CR LF, as the file's lines end.
    QByteArray bytes;
    const QByteArray raw = toCp1252(text);
    bytes.reserve(raw.size() + 2);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\n' && (i == 0 || raw[i - 1] != '\r'))
            bytes += '\r';
        bytes += c;
    }
    bytes += "\r\n";
    QSaveFile f(path);
    QString why;
    if (path.isEmpty() || !f.open(QIODevice::WriteOnly) || !writeWhole(f, bytes, &why) || !f.commit())
        return FileResult::failure(
            QStringLiteral("Could not save \"%1\": %2").arg(path, why.isEmpty() ? f.errorString() : why));
    return FileResult::success();
}
} // namespace lv
