/*
 * Draws the place medals in code and loads the shipped status pictures from the program folder.
 * Decoded pictures stay in a function-local cache keyed by each file's absolute path, and an entry
 * is decoded again when the file's modification time or size changes.
 */
#include "larkvale/views/SeeCountryPictures.h"

#include "database/ProgramFolder.h"
#include "platform/Images.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

namespace lv {

QPixmap medalPicture(int place)
{
    static const QColor colours[] = {QColor(230, 190, 40), QColor(190, 190, 200), QColor(200, 120, 50)};
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Only places 1 to 3 have a colour: place minus 1 indexes the three-entry table, so place 2
    // takes the second colour.
    p.setBrush(colours[place - 1]);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(2, 2, 36, 36);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QString::number(place));
    return pm;
}

QPixmap statusPicture(const char *name)
{
    struct Decoded {
        QDateTime modified;
        qint64 size = -1;
        QPixmap picture;
    };
    static QHash<QString, Decoded> decoded;
    const QString file = ProgramFolder::file(QLatin1String(name));
    const QFileInfo fi(file);
    if (!fi.isFile())
        return QPixmap();
    Decoded &d = decoded[fi.absoluteFilePath()];
    // A new cache entry starts with size -1, which no existing file reports, so the first lookup
    // of any file always decodes it.
    if (d.modified != fi.lastModified() || d.size != fi.size()) {
        d.modified = fi.lastModified();
        d.size = fi.size();
        d.picture = loadPixmap(file);
    }
    return d.picture;
}

} // namespace lv
