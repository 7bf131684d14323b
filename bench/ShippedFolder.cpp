/*
 * Builds, once per run, a program folder for the start-up cases in a temporary folder. The built
 * program folder is copied without its demo country folders and without the skipped top-level
 * files, and a settings.ini from the sources is added. Then the generated database is written into
 * the folder, followed by JPEG pictures for the first country it returns. Only shippedFolder
 * touches this folder, and printVerdict is independent of it.
 */
#include "bench/ShippedFolder.h"
#include "bench/BenchDatabase.h"
#include "database/CountryList.h"
#include "database/MediaNames.h"
#include "database/ProgramFolder.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace lvbench {
namespace {

// Only files are listed, recursing into subfolders, so empty subfolders are not recreated. Each
// file's parent folder is made first because QFile::copy does not create folders.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// A photo-like picture: a gradient with a few shapes, so that it does not
// compress to nothing.
QByteArray photoJpeg(int seed)
{
    QImage img(480, 360, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 480, 360);
    // The hues come from the seed modulo 360. For seed 9776, the first hue is 9776 * 37 % 360 =
    // 272.
    g.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 160, 220));
    g.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 200, 90));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 12; ++i) {
        p.setBrush(QColor::fromHsv((seed * 13 + i * 29) % 360, 180, 200));
        p.drawEllipse(QPoint((seed * 53 + i * 71) % 480, (seed * 17 + i * 43) % 360), 20 + i * 3, 15 + i * 2);
    }
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Picture %1").arg(seed));
    // The painter must be ended before the image is encoded, so that the JPEG holds every shape.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 85);
    return bytes;
}

// The stored years of the generated entries: 1955 (the first 1956 entry) to
// the last year of the default shape.
struct BenchDatabaseShapeYears {
    int first = DatabaseShape{}.firstYear - 1;
    int last = DatabaseShape{}.lastYear;
};

} // namespace

const ShippedFolder &shippedFolder()
{
    // The folder lives until the process exits. It is constructed before folder and so removed
    // only after it.
    static QTemporaryDir dir;
    static const ShippedFolder folder = [] {
        const QString built = QStringLiteral(LV_PROGRAM_FOLDER);
        // ProgramFolder is switched to the built folder just long enough to read its country list.
        // The previous setting is restored so the process-wide value is unchanged.
        const QString previous = lv::ProgramFolder::path();
        lv::ProgramFolder::set(built);
        QSet<QString> demo;
        for (const QString &c : lv::readCountryLines())
            demo.insert(c);
        lv::ProgramFolder::set(previous);

        const QString to = dir.path();
        for (const QFileInfo &fi : QDir(built).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QString name = fi.fileName();
            if (fi.isDir()) {
                if (!demo.contains(name))
                    copyTree(fi.filePath(), to + QLatin1Char('/') + name);
                continue;
            }
            // The demo's lists give way to the generated ones; the other
            // programs and a user's settings are not part of the start.
            static const QSet<QString> skipped = {QStringLiteral("countries.lvd"), QStringLiteral("hosts.lvd"),
                                                  QStringLiteral("settings.ini"), QStringLiteral("Larkmend"),
                                                  QStringLiteral("Larkfetch")};
            if (!skipped.contains(name))
                QFile::copy(fi.filePath(), to + QLatin1Char('/') + name);
        }
        // QFile::copy does not overwrite, so this works only because the built settings.ini was
        // skipped above. The copy is then made writable by its owner.
        QFile::copy(QStringLiteral(LV_SOURCE_DIR "/resources/settings.ini"), to + QStringLiteral("/settings.ini"));
        QFile::setPermissions(to + QStringLiteral("/settings.ini"), QFile::ReadOwner | QFile::WriteOwner);

        ShippedFolder f;
        f.path = to;
        f.countries = generateDatabase(to);
        // The pictures that the first country's entries name (five a year).
        const BenchDatabaseShapeYears years;
        // Each picture gets a distinct seed, year * 5 + slot. For example, 1955 slot 1 gives 9776.
        // A picture whose file cannot be opened is left out.
        for (int year = years.first; year <= years.last; ++year)
            for (int slot = 1; slot <= 5; ++slot) {
                QFile pic(to + QLatin1Char('/') + f.countries.value(0) + QLatin1Char('/') +
                          lv::generatedPictureName(year, slot, QStringLiteral("photo.jpg")));
                if (pic.open(QIODevice::WriteOnly))
                    pic.write(photoJpeg(year * 5 + slot));
            }
        return f;
    }();
    return folder;
}

void printVerdict(const char *name, double figureMs, double goalMs)
{
    // The output is flushed so that the line is written at once, even when stdout is a pipe or a
    // file.
    std::printf("%s: %.1f ms (goal at most %.0f ms)%s\n", name, figureMs, goalMs, figureMs > goalMs ? "  FAIL" : "");
    std::fflush(stdout);
}

} // namespace lvbench
