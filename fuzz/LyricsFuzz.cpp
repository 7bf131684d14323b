// Lyrics files of any content: both readers, and the display text never
// holds the marks it drops.
#include "database/CountryList.h"
#include "database/Lyrics.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/lv-fuzz-lyrics-%1.lvd").arg(::getpid());
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    const QStringList lines = lv::readLyricsLines(path);
    const QString text = lv::readLyricsText(path);
    if (lines.size() != lv::splitLines(bytes).size())
        std::abort();
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("\u00FF\u00FE")) && !lines.isEmpty() &&
            !lines.contains(QStringLiteral("\u00FF\u00FE") + line))
            std::abort();
    QFile::remove(path);
    return 0;
}
