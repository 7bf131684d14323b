/*
 * Fetches one http or https address into memory or into a file, following redirects by hand so
 * that every step is checked. get and download create a transfer, which begins at once. begin
 * checks the address, opens a temporary file beside the target if a file is wanted, starts an idle
 * timer and a pace timer, and sends the first request. onReadyRead keeps the body under a byte
 * cap, and onFinished either follows a redirect with a new request or settles the outcome.
 * complete stops the timers, drops any unfinished file and emits finished. stop records the first
 * failure and aborts the reply, whose finished signal then leads to complete.
 */
#include "platform/Http.h"

#include "database/DeviceWrite.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lv {

namespace {
constexpr int MaximumRedirects = 10;

// The manager is parented to the application and is deleted with it. Its manual redirect policy
// makes Qt hand every 3xx answer back to this code.
QNetworkAccessManager &manager()
{
    // One manager for the thread that runs the windows; it lives as long as
    // the application.
    static QNetworkAccessManager *m = [] {
        auto *n = new QNetworkAccessManager(QCoreApplication::instance());
        n->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return n;
    }();
    return *m;
}

// A 3xx answer that names where to go next.
bool isRedirectStatus(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Matches the name "localhost" or a literal loopback address. Any other name gives a null address
// and false; no name is looked up.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

bool isLocalOrPrivateHost(const QString &host)
{
    if (isLoopbackHost(host))
        return true;
    QHostAddress address(host);
    if (address.isNull())
        return false;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4);
    static const QList<QPair<QHostAddress, int>> ranges = {
        QHostAddress::parseSubnet(QStringLiteral("0.0.0.0/32")),
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("127.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("::/128")),
        QHostAddress::parseSubnet(QStringLiteral("::1/128")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
        QHostAddress::parseSubnet(QStringLiteral("fe80::/10")),
    };
    for (const auto &range : ranges)
        if (address.isInSubnet(range))
            return true;
    return false;
}

bool isSameServer(const QUrl &a, const QUrl &b)
{
    const auto port = [](const QUrl &u) {
        return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    if (port(a) != port(b))
        return false;
    // Addresses by value (an IPv4 address mapped into IPv6 is the same
    // address), names as written without regard to case. "localhost",
    // 127.0.0.1 and ::1 are three servers here: a service may listen on one
    // of them and not on the others.
    const QHostAddress first(a.host()), second(b.host());
    if (!first.isNull() || !second.isNull())
        return !first.isNull() && !second.isNull() && first.isEqual(second, QHostAddress::ConvertV4MappedToIPv4);
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}

bool mayReachAddress(const QUrl &origin, const QUrl &target)
{
    // A public target is always allowed. A local or private target is allowed only on the same
    // host and port as the origin.
    return !isLocalOrPrivateHost(target.host()) || isSameServer(origin, target);
}

// Returns an empty string when the next step is allowed. The checks run in order: the scheme rule,
// a drop to plain http after any https step, a local or private target compared with the first
// address of the road, and a loop.
QString redirectRefusal(const QList<QUrl> &road, const QUrl &next)
{
    if (const FileResult allowed = isAllowedHttpUrl(next); !allowed)
        return QStringLiteral("The server sent the transfer elsewhere: %1").arg(allowed.message);
    const auto isHttps = [](const QUrl &u) {
        return u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    };
    if (!isHttps(next) && std::any_of(road.begin(), road.end(), isHttps))
        return QStringLiteral("The server sent the transfer from https to plain http (%1)").arg(next.toString());
    if (!mayReachAddress(road.isEmpty() ? next : road.first(), next))
        return QStringLiteral("The server sent the transfer to a local or private address other than its own "
                              "server and port (%1)")
            .arg(next.toString());
    // Loops are found with fragments removed and dot segments resolved, so "/a/../b#x" matches an
    // earlier "/b".
    const QUrl normal = next.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment);
    for (const QUrl &u : road)
        if (u.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment) == normal)
            return QStringLiteral("The server redirects in a loop: %1 leads back to itself").arg(next.toString());
    return QString();
}

// https is allowed for any host, plain http only for loopback hosts, and every other scheme is
// refused.
FileResult isAllowedHttpUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return FileResult::failure(QStringLiteral("The address \"%1\" is not valid").arg(url.toString()));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return FileResult::success();
    if (scheme == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return FileResult::success();
        return FileResult::failure(
            QStringLiteral("Plain http is not used for \"%1\"; the address must use https").arg(url.host()));
    }
    return FileResult::failure(
        QStringLiteral("Only http and https addresses are followed, not \"%1\"").arg(url.toString()));
}

HttpTransfer::HttpTransfer(const QUrl &url, int timeoutMs, QObject *parent)
    : QObject(parent), url_(url), timeoutMs_(timeoutMs)
{}

HttpTransfer::~HttpTransfer()
{
    if (reply_) {
        // The reply is disconnected before the abort, so the finished signal from the abort cannot
        // reach this object while it is being destroyed.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    delete file_; // removes an unfinished temporary file
}

HttpTransfer *HttpTransfer::get(const QUrl &url, int timeoutMs, QObject *parent, qint64 maxBytes)
{
    // The transfer begins before get returns. Early refusals are delivered through a zero-delay
    // timer, so a caller that connects to finished after get returns still receives them. A
    // negative maxBytes means no limit.
    auto *t = new HttpTransfer(url, timeoutMs, parent);
    t->maxBytes_ = maxBytes;
    t->begin();
    return t;
}

HttpTransfer *HttpTransfer::download(const QUrl &url, const QString &file, qint64 maxBytes, int timeoutMs,
                                     QObject *parent)
{
    auto *t = new HttpTransfer(url, timeoutMs, parent);
    t->filePath_ = file;
    t->maxBytes_ = maxBytes;
    t->begin();
    return t;
}

void HttpTransfer::begin()
{
    running_ = true;
    if (const FileResult allowed = isAllowedHttpUrl(url_); !allowed) {
        stopped_ = true;
        result_.outcome = HttpOutcome::Refused;
        result_.error = allowed.message;
        QTimer::singleShot(0, this, &HttpTransfer::complete);
        return;
    }
    if (!filePath_.isEmpty()) {
        // The body goes into a temporary file beside the target, which takes
        // the target's name only when the transfer succeeded.
        file_ = new QTemporaryFile(QFileInfo(filePath_).absoluteFilePath() + QStringLiteral(".XXXXXX.part"), this);
        if (!file_->open()) {
            stopped_ = true;
            result_.outcome = HttpOutcome::Failed;
            result_.error = QStringLiteral("The file %1 could not be written: %2").arg(filePath_, file_->errorString());
            QTimer::singleShot(0, this, &HttpTransfer::complete);
            return;
        }
    }
    // The idle timer restarts on every chunk and every redirect, so it measures silence, not the
    // total time. The seconds in the message are rounded up, so 2500 ms reads "3 seconds".
    idle_ = new QTimer(this);
    idle_->setSingleShot(true);
    idle_->setInterval(timeoutMs_);
    connect(idle_, &QTimer::timeout, this, [this] {
        stop(HttpOutcome::Timeout,
             QStringLiteral("The server did not answer within %1 seconds").arg((timeoutMs_ + 999) / 1000));
    });
    idle_->start();

    clock_.start();
    samples_ = {{0, 0}};
    pace_ = new QTimer(this);
    // The pace check runs at a tenth of the window, kept between 50 and 1000 ms. For example, a
    // 30000 ms window checks every 1000 ms, and a 200 ms window every 50 ms.
    pace_->setInterval(qBound(50, paceWindowMs_ / 10, 1000));
    connect(pace_, &QTimer::timeout, this, &HttpTransfer::checkPace);
    pace_->start();

    // visited_ holds the whole road starting with the first address; its size minus one is the
    // number of redirects taken.
    visited_ = {url_};
    request(url_);
}

void HttpTransfer::request(const QUrl &address)
{
    // Redirects are followed here, one request per address, rather than by
    // Qt: every step of the road is judged the same way and a loop is named
    // whatever its shape.
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager().get(request);
    reply_ = reply;
    // An announced Content-Length over the cap stops the transfer before any body arrives.
    // Redirect answers are skipped because their bodies are dropped.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (isRedirectStatus(reply))
            return; // its body is not kept
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (maxBytes_ >= 0 && length.isValid() && length.toLongLong() > maxBytes_)
            stop(HttpOutcome::TooLarge,
                 QStringLiteral("The file is larger (%1 bytes) than announced").arg(length.toLongLong()));
    });
    connect(reply, &QNetworkReply::readyRead, this, &HttpTransfer::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HttpTransfer::onFinished);
}

bool HttpTransfer::followRedirect(QNetworkReply *reply, QString *refusal)
{
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!target.isValid() || !isRedirectStatus(reply))
        return false;
    const QUrl next = reply->url().resolved(target.toUrl());
    *refusal = redirectRefusal(visited_, next);
    // With 10 redirects already taken, visited_ holds 11 addresses, so the 11th redirect is
    // refused.
    if (refusal->isEmpty() && visited_.size() - 1 >= MaximumRedirects)
        *refusal = QStringLiteral("The server redirects more than %1 times in a row").arg(MaximumRedirects);
    if (!refusal->isEmpty())
        return false;
    visited_.append(next);
    // The old reply is disconnected before it is released, so its own finished signal does not
    // reach onFinished; request() then replaces reply_.
    reply->disconnect(this);
    reply->deleteLater();
    idle_->start();
    request(next);
    return true;
}

void HttpTransfer::onReadyRead()
{
    if (stopped_ || !reply_)
        return;
    idle_->start();
    // wireBytes_ counts every byte read, including redirect and error pages, and the pace check
    // measures it. result_.received counts only the kept body. The bodies of 3xx and error answers
    // are still read, so they are drained, but they are not kept.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray chunk = reply_->readAll();
    wireBytes_ += chunk.size();
    if (status >= 300)
        return; // an error page is not kept
    result_.received += chunk.size();
    if (maxBytes_ >= 0 && result_.received > maxBytes_) {
        stop(HttpOutcome::TooLarge, QStringLiteral("The file grew larger than the %1 bytes expected").arg(maxBytes_));
        return;
    }
    if (file_) {
        if (const FileResult written = writeWhole(*file_, chunk); !written) {
            stop(HttpOutcome::Failed,
                 QStringLiteral("The file %1 could not be written: %2").arg(filePath_, written.message));
            return;
        }
    } else {
        result_.body.append(chunk);
    }
    // Reported here, as the body arrives: the reply's own progress signal
    // comes only at the end of the transfer.
    if (!chunk.isEmpty()) {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        emit progress(result_.received, length.isValid() ? length.toLongLong() : -1);
    }
}

void HttpTransfer::stop(HttpOutcome outcome, const QString &error)
{
    // The first stop wins and later outcomes are ignored. When there is no reply, completion is
    // posted to the event loop instead.
    if (stopped_)
        return;
    stopped_ = true;
    result_.outcome = outcome;
    result_.error = error;
    if (reply_)
        reply_->abort(); // emits finished, which completes the transfer
    else
        QTimer::singleShot(0, this, &HttpTransfer::complete);
}

void HttpTransfer::setMinimumPace(qint64 bytesPerSecond, int windowMs)
{
    minimumBytesPerSecond_ = bytesPerSecond;
    // The window is at least 1 ms. The pace timer exists only after begin, so a call made earlier
    // only stores the values.
    paceWindowMs_ = qMax(windowMs, 1);
    if (pace_)
        pace_->setInterval(qBound(50, paceWindowMs_ / 10, 1000));
}

void HttpTransfer::checkPace()
{
    if (stopped_ || !running_)
        return;
    const qint64 now = clock_.elapsed();
    samples_.append({now, wireBytes_});
    // No check runs before one full window has passed. After that, older samples are pruned down
    // to the newest sample that is at least one window old.
    if (now < paceWindowMs_)
        return;
    // The newest sample that is at least a window old is the base.
    while (samples_.size() > 1 && samples_.at(1).first <= now - paceWindowMs_)
        samples_.removeFirst();
    const qint64 span = now - samples_.first().first;
    const qint64 bytes = wireBytes_ - samples_.first().second;
    // For example, with a 10000 ms window and a minimum of 1024 B/s, take now 12000 ms, a base
    // sample (2000, 0) and 5000 bytes read. The span is 10000 ms, and 5,000,000 < 10,240,000, so
    // the transfer stops as TooSlow. A minimum of 0 never stops a transfer.
    if (bytes * 1000 < minimumBytesPerSecond_ * span) {
        const double kbPerSecond = double(minimumBytesPerSecond_) / 1024.0;
        stop(HttpOutcome::TooSlow,
             QStringLiteral("The server sent less than %1 KB/s over %2 seconds")
                 .arg(QLocale(QLocale::English).toString(kbPerSecond, 'g', 3))
                 .arg(QLocale(QLocale::English).toString(double(paceWindowMs_) / 1000.0, 'g', 3)));
    }
}

void HttpTransfer::cancel()
{
    // Acts only while running; after complete it does nothing.
    if (running_)
        stop(HttpOutcome::Cancelled, QStringLiteral("The transfer was cancelled"));
}

void HttpTransfer::onFinished()
{
    QNetworkReply *reply = reply_;
    if (!reply)
        return;
    // The last bytes are read before the outcome is judged. The status is recorded even for a
    // stopped transfer.
    if (!stopped_)
        onReadyRead();
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result_.status = statusValue.toInt();
    if (!stopped_) {
        QString refusal;
        if (followRedirect(reply, &refusal))
            return; // the next request of the road is running
        if (!refusal.isEmpty()) {
            stopped_ = true;
            result_.outcome = HttpOutcome::Refused;
            result_.error = refusal;
        }
    }
    if (!stopped_) {
        // The checks run in order: a 3xx with no target, a non-2xx status, a network error, and
        // the file commit. A reply without any status, as after a network failure, skips the
        // status checks.
        if (statusValue.isValid() && result_.status >= 300 && result_.status < 400) {
            // A redirect answer that names no address to go to.
            result_.outcome = HttpOutcome::Refused;
            result_.error = QStringLiteral("The server sent the transfer to an address that is not followed");
        } else if (statusValue.isValid() && (result_.status < 200 || result_.status >= 300)) {
            result_.outcome = HttpOutcome::HttpError;
            const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            result_.error = QStringLiteral("HTTP error %1 %2").arg(result_.status).arg(reason).trimmed();
        } else if (reply->error() != QNetworkReply::NoError) {
            result_.outcome = HttpOutcome::Failed;
            result_.error = reply->errorString();
        } else if (const FileResult committed = file_ ? commitFile() : FileResult::success(); !committed) {
            result_.outcome = HttpOutcome::Failed;
            result_.error = QStringLiteral("The file %1 could not be written: %2").arg(filePath_, committed.message);
        } else {
            result_.outcome = HttpOutcome::Success;
        }
    }
    reply->disconnect(this);
    reply->deleteLater();
    reply_ = nullptr;
    complete();
}

FileResult HttpTransfer::commitFile()
{
    // The file is flushed and closed before the rename, so every byte is written under the
    // temporary name first. If the rename fails, the temporary file stays and complete deletes it.
    if (const FileResult closed = flushAndClose(*file_); !closed)
        return closed;
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(file_->fileName()).toStdString(),
                            QFile::encodeName(filePath_).toStdString(), ec);
    if (ec)
        return FileResult::failure(QString::fromLocal8Bit(ec.message().c_str()));
    // Auto-remove is switched off so that deleting the object does not remove the file that now
    // has the target's name.
    file_->setAutoRemove(false);
    delete file_;
    file_ = nullptr;
    return FileResult::success();
}

void HttpTransfer::complete()
{
    // The running_ guard makes finished fire once, even if both a posted call and onFinished reach
    // this method. A result that is not ok carries no partial body.
    if (!running_)
        return;
    running_ = false;
    if (idle_)
        idle_->stop();
    if (pace_)
        pace_->stop();
    delete file_; // removes an unfinished temporary file
    file_ = nullptr;
    if (!result_.ok())
        result_.body.clear();
    emit finished(result_);
}

} // namespace lv
