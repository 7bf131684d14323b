// Lyrics files of any content: both readers, the bound on what is read, the
// text a lyrics box shows, and the display text never holds the marks it
// drops. An input whose first byte ends in the bits 0001 (one in sixteen, the
// seed of one long line among them) is repeated into a file larger than the
// bound, so the reading of a cut file is tried as well.
#include "database/CountryList.h"
#include "database/Lyrics.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/lv-fuzz-lyrics-%1.lvd").arg(::getpid());
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!bytes.isEmpty() && (bytes.at(0) & 0x0F) == 0x01) {
        const QByteArray piece = bytes;
        while (bytes.size() <= lv::LyricsReadLimit)
            bytes += piece;
    }
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    bool missing = true, cut = false;
    const QStringList lines = lv::readLyricsLines(path, &missing, &cut);
    const QString text = lv::readLyricsText(path);
    if (missing || cut != (bytes.size() > lv::LyricsReadLimit))
        std::abort();
    // What was read is the start of the file, up to the bound.
    QByteArray read = bytes.left(lv::LyricsReadLimit);
    if (cut && read.endsWith('\r'))
        read.chop(1);
    if (lines.size() != lv::splitLines(read).size())
        std::abort();
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("\u00FF\u00FE")) && !lines.isEmpty() &&
            !lines.contains(QStringLiteral("\u00FF\u00FE") + line))
            std::abort();
    // The box's text: no line longer than asked, every character kept but
    // the blanks where a line was broken.
    constexpr int MaxLine = 40;
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString shown = lv::lyricsForDisplay(plain, MaxLine);
    for (const QString &line : shown.split(QLatin1Char('\n')))
        if (line.size() > MaxLine)
            std::abort();
    QString a = shown, b = plain;
    a.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    b.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    if (a != b)
        std::abort();
    QFile::remove(path);
    return 0;
}
