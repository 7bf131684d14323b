#include "platform/Zip.h"

#include "database/DeviceWrite.h"
#include "database/PathResolver.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace lv {

namespace {

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString archiveErrorText(zip_t *za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

struct ZipCloser {
    void operator()(zip_t *za) const { zip_discard(za); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

ZipHandle openForReading(const QString &zipFile, QString *error)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        *error = QStringLiteral("The archive %1 could not be read: %2.").arg(QDir::toNativeSeparators(zipFile),
                                                                            zipErrorText(&e));
        zip_error_fini(&e);
    }
    return ZipHandle(za);
}

bool readEntries(zip_t *za, QList<ZipEntry> *entries, QString *error)
{
    const zip_int64_t count = zip_get_num_entries(za, 0);
    entries->reserve(count);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0) {
            *error = QStringLiteral("The archive could not be read: %1.").arg(archiveErrorText(za));
            return false;
        }
        ZipEntry e;
        e.name = QString::fromUtf8(st.name);
        e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        if (st.valid & ZIP_STAT_MTIME)
            e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        e.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        e.isFolder = e.name.endsWith(QLatin1Char('/'));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX) {
            e.unixMode = attributes >> 16;
            e.isLink = S_ISLNK(e.unixMode);
            if (S_ISDIR(e.unixMode))
                e.isFolder = true;
            e.isExecutable = !e.isFolder && !e.isLink && (e.unixMode & 0111) != 0;
        }
        entries->append(e);
    }
    return true;
}

// The components of an entry name, split on both separators, without "."
// and empty ones.
QStringList entryComponents(const QString &name)
{
    QStringList parts;
    for (const QString &p : name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts)) {
        if (p != QLatin1String("."))
            parts.append(p);
    }
    return parts;
}

class Throttle {
public:
    explicit Throttle(const ZipProgress &p) : p_(p) { timer_.start(); }
    void operator()(qint64 done, qint64 total, bool force = false)
    {
        if (!p_)
            return;
        if (force || timer_.elapsed() >= 50) {
            p_(done, total);
            timer_.restart();
        }
    }

private:
    const ZipProgress &p_;
    QElapsedTimer timer_;
};

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

ZipResult fail(const QString &error)
{
    ZipResult r;
    r.error = error;
    return r;
}

ZipResult cancelledResult()
{
    ZipResult r;
    r.cancelled = true;
    r.error = QStringLiteral("The job was cancelled.");
    return r;
}

} // namespace

QString unsafeZipEntryReason(const ZipEntry &entry)
{
    const QString &n = entry.name;
    if (entry.isLink)
        return QStringLiteral("the entry \"%1\" is a link").arg(n);
    if (n.isEmpty())
        return QStringLiteral("an entry has no name");
    if (n.startsWith(QLatin1Char('/')) || n.startsWith(QLatin1Char('\\')))
        return QStringLiteral("the entry \"%1\" has an absolute path").arg(n);
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':'))
        return QStringLiteral("the entry \"%1\" names a drive").arg(n);
    for (const QString &part : entryComponents(n)) {
        if (part == QLatin1String(".."))
            return QStringLiteral("the entry \"%1\" leads out of its folder").arg(n);
        if (part.contains(QLatin1Char(':')))
            return QStringLiteral("the entry \"%1\" names a drive").arg(n);
        for (QChar c : part) {
            if (c.unicode() < 32)
                return QStringLiteral("the entry \"%1\" holds a control character").arg(n);
        }
    }
    if (entryComponents(n).isEmpty())
        return QStringLiteral("the entry \"%1\" has no file name").arg(n);
    return QString();
}

ZipResult zipList(const QString &zipFile)
{
    QString error;
    ZipHandle za = openForReading(zipFile, &error);
    if (!za)
        return fail(error);
    ZipResult r;
    if (!readEntries(za.get(), &r.entries, &error))
        return fail(error);
    r.ok = true;
    return r;
}

ZipResult zipExtractAll(const QString &zipFile, const QString &folder, const ZipProgress &progress,
                        const std::atomic<bool> *cancel)
{
    QString error;
    ZipHandle za = openForReading(zipFile, &error);
    if (!za)
        return fail(error);
    QList<ZipEntry> entries;
    if (!readEntries(za.get(), &entries, &error))
        return fail(error);

    // Every entry is judged before anything is written.
    qint64 total = 0;
    for (const ZipEntry &e : entries) {
        const QString why = unsafeZipEntryReason(e);
        if (!why.isEmpty())
            return fail(QStringLiteral("The archive %1 was refused: %2.").arg(QDir::toNativeSeparators(zipFile), why));
        if (e.encrypted)
            return fail(QStringLiteral("The archive %1 holds an encrypted entry \"%2\".")
                            .arg(QDir::toNativeSeparators(zipFile), e.name));
        total += e.size;
    }

    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".lvzip-XXXXXX")));
    if (!staging.isValid())
        return fail(QStringLiteral("No files can be written in %1.").arg(QDir::toNativeSeparators(folder)));

    Throttle report(progress);
    report(0, total, true);
    qint64 done = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    struct Staged {
        QStringList parts;
        bool folder;
        QString stagedPath;
        QDateTime modified;
    };
    std::vector<Staged> staged;
    staged.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (cancelled(cancel))
            return cancelledResult();
        const ZipEntry &e = entries.at(i);
        const QStringList parts = entryComponents(e.name);
        if (e.isFolder) {
            staged.push_back({parts, true, QString(), e.modified});
            continue;
        }
        const QString stagedPath = staging.filePath(QString::number(i));
        QFile out(stagedPath);
        if (!out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(stagedPath)));
        zip_file_t *zf = zip_fopen_index(za.get(), zip_uint64_t(i), 0);
        if (!zf)
            return fail(QStringLiteral("The entry \"%1\" of %2 could not be read: %3.")
                            .arg(e.name, QDir::toNativeSeparators(zipFile), archiveErrorText(za.get())));
        for (;;) {
            const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                const QString why = QString::fromLocal8Bit(zip_file_strerror(zf));
                zip_fclose(zf);
                return fail(QStringLiteral("The entry \"%1\" of %2 is damaged: %3.")
                                .arg(e.name, QDir::toNativeSeparators(zipFile), why));
            }
            if (n == 0)
                break;
            QString why;
            if (!writeWhole(out, buffer.constData(), n, &why)) {
                zip_fclose(zf);
                return fail(QStringLiteral("The file %1 could not be written: %2.")
                                .arg(QDir::toNativeSeparators(stagedPath), why));
            }
            done += n;
            report(done, total);
            if (cancelled(cancel)) {
                zip_fclose(zf);
                return cancelledResult();
            }
        }
        zip_fclose(zf);
        if (QString why; !flushAndClose(out, &why))
            return fail(QStringLiteral("The file %1 could not be written: %2.")
                            .arg(QDir::toNativeSeparators(stagedPath), why));
        staged.push_back({parts, false, stagedPath, e.modified});
    }

    // Everything was read: move the files into place.
    ZipResult r;
    for (const Staged &s : staged) {
        const QString relative = s.parts.join(QLatin1Char('/'));
        const QString target = resolvePath(folder, relative);
        if (s.folder) {
            if (!QDir().mkpath(target))
                return fail(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(target)));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(QStringLiteral("The folder of %1 could not be created.").arg(QDir::toNativeSeparators(target)));
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(s.stagedPath).toStdString(),
                                QFile::encodeName(target).toStdString(), ec);
        if (ec)
            return fail(QStringLiteral("The file %1 could not be written: %2.")
                            .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(ec.message().c_str())));
        if (s.modified.isValid()) {
            QFile f(target);
            if (f.open(QIODevice::ReadWrite))
                f.setFileTime(s.modified, QFileDevice::FileModificationTime);
        }
        r.written.append(relative);
    }
    report(total, total, true);
    r.ok = true;
    return r;
}

namespace {
struct CompressState {
    const ZipProgress *progress;
    const std::atomic<bool> *cancel;
    qint64 total;
    QElapsedTimer timer;
};

void compressProgress(zip_t *, double fraction, void *ud)
{
    auto *s = static_cast<CompressState *>(ud);
    if (s->progress && *s->progress && (fraction >= 1.0 || s->timer.elapsed() >= 50)) {
        (*s->progress)(qint64(fraction * double(s->total)), s->total);
        s->timer.restart();
    }
}

int compressCancel(zip_t *, void *ud)
{
    auto *s = static_cast<CompressState *>(ud);
    return cancelled(s->cancel) ? 1 : 0;
}
} // namespace

ZipResult zipCompressFolder(const QString &folder, const QString &zipFile, int level, const ZipProgress &progress,
                            const std::atomic<bool> *cancel)
{
    const QFileInfo root(folder);
    if (!root.isDir())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    const QDir base(root.absoluteFilePath());
    const QString zipAbsolute = QFileInfo(zipFile).absoluteFilePath();

    QStringList folders, files;
    QDirIterator it(base.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    qint64 total = 0;
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (fi.isSymLink())
            continue;
        if (fi.absoluteFilePath() == zipAbsolute)
            continue;
        const QString rel = base.relativeFilePath(fi.absoluteFilePath());
        if (fi.isDir()) {
            folders.append(rel);
        } else if (fi.isFile()) {
            files.append(rel);
            total += fi.size();
        }
    }
    folders.sort();
    files.sort();

    int code = 0;
    ZipHandle za(zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = zipErrorText(&e);
        zip_error_fini(&e);
        return fail(QStringLiteral("The archive %1 could not be created: %2.").arg(QDir::toNativeSeparators(zipFile), why));
    }
    for (const QString &d : folders) {
        if (zip_dir_add(za.get(), (d + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
            return fail(QStringLiteral("The folder %1 could not be added: %2.").arg(d, archiveErrorText(za.get())));
    }
    const int clamped = std::clamp(level, 0, 9);
    for (const QString &f : files) {
        const QString path = base.filePath(f);
        zip_source_t *src = zip_source_file(za.get(), QFile::encodeName(path).constData(), 0, -1);
        if (!src)
            return fail(QStringLiteral("The file %1 could not be read: %2.")
                            .arg(QDir::toNativeSeparators(path), archiveErrorText(za.get())));
        const zip_int64_t idx = zip_file_add(za.get(), f.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            zip_source_free(src);
            return fail(QStringLiteral("The file %1 could not be added: %2.").arg(f, archiveErrorText(za.get())));
        }
        zip_set_file_compression(za.get(), zip_uint64_t(idx), clamped == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 zip_uint32_t(clamped));
    }

    CompressState state{&progress, cancel, total, {}};
    state.timer.start();
    zip_register_progress_callback_with_state(za.get(), 0.001, compressProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(za.get(), compressCancel, nullptr, &state);
    if (progress)
        progress(0, total);
    if (zip_close(za.get()) != 0) {
        if (cancelled(cancel))
            return cancelledResult();
        return fail(QStringLiteral("The archive %1 could not be written: %2.")
                        .arg(QDir::toNativeSeparators(zipFile), archiveErrorText(za.get())));
    }
    za.release(); // zip_close freed it
    if (progress)
        progress(total, total);
    ZipResult r;
    r.ok = true;
    r.written = files;
    return r;
}

ZipJob::ZipJob(QObject *parent) : QObject(parent) {}

ZipJob::~ZipJob()
{
    cancel();
    wait();
}

void ZipJob::cancel()
{
    cancel_ = true;
}

void ZipJob::wait()
{
    if (thread_)
        thread_->wait();
}

bool ZipJob::isRunning() const
{
    return running_;
}

void ZipJob::start(std::function<ZipResult(const ZipProgress &, const std::atomic<bool> *)> work)
{
    running_ = true;
    QPointer<ZipJob> self(this);
    thread_ = QThread::create([this, work = std::move(work)] {
        const ZipProgress report = [this](qint64 done, qint64 total) {
            QMetaObject::invokeMethod(this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
        };
        pending_ = work(report, &cancel_);
    });
    thread_->setParent(this);
    connect(thread_, &QThread::finished, this, [this] {
        result_ = pending_;
        running_ = false;
        emit finished(result_);
    });
    thread_->start();
}

ZipJob *ZipJob::compress(const QString &folder, const QString &zipFile, int level, QObject *parent)
{
    auto *job = new ZipJob(parent);
    job->start([=](const ZipProgress &p, const std::atomic<bool> *c) {
        return zipCompressFolder(folder, zipFile, level, p, c);
    });
    return job;
}

ZipJob *ZipJob::extract(const QString &zipFile, const QString &folder, QObject *parent)
{
    auto *job = new ZipJob(parent);
    job->start([=](const ZipProgress &p, const std::atomic<bool> *c) { return zipExtractAll(zipFile, folder, p, c); });
    return job;
}

ZipJob *ZipJob::list(const QString &zipFile, QObject *parent)
{
    auto *job = new ZipJob(parent);
    job->start([=](const ZipProgress &, const std::atomic<bool> *) { return zipList(zipFile); });
    return job;
}

} // namespace lv
