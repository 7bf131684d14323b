#pragma once
// HTTP transfers over Qt Network: a GET that delivers the body, and a
// download into a file. Only http and https addresses are followed (redirects
// included, at most ten of them, each judged by redirectRefusal); plain http
// only to loopback addresses; https certificates are always checked. A transfer ends with exactly one finished signal
// carrying success, an HTTP error, a timeout, a cancel, a refusal or a failure.
#include "database/FileResult.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QTemporaryFile;
class QTimer;

namespace lv {

enum class HttpOutcome {
    Success,   // a 2xx answer, body complete (and file written)
    HttpError, // the server answered with another status
    Timeout,   // nothing arrived within the time-out
    Cancelled, // cancel() was called
    Refused,   // the address (or a redirect) is not one we follow
    TooLarge,  // the body grew past the limit; the transfer was stopped
    TooSlow,   // the server sent too little over the pace window; the transfer was stopped
    Failed,    // no answer (connection, TLS, name) or the file could not be written
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    int status = 0;  // HTTP status when the server answered
    QString error;   // short description for the user; empty on success
    QByteArray body; // get() only
    qint64 received = 0;
    bool ok() const { return outcome == HttpOutcome::Success; }
};

// Success for http and https addresses with a host, where plain http is kept
// to loopback hosts (localhost, 127.0.0.0/8, ::1); otherwise a failure with
// the reason.
FileResult isAllowedHttpUrl(const QUrl &url);
// True for a host that names this machine or a private network: localhost,
// 127.0.0.0/8, ::1, 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, 169.254.0.0/16,
// 0.0.0.0, fc00::/7 and fe80::/10 (IPv4 mapped into IPv6 included).
bool isLocalOrPrivateHost(const QString &host);
// True for two addresses of the same server: the same port (80 for http,
// 443 for https when none is written) and the same host, where names are
// compared as written without regard to case and IP addresses by value.
bool isSameServer(const QUrl &a, const QUrl &b);
// The one rule for where a transfer may be sent by what an `origin` serves
// (a row of a list, a redirect): an address of this machine or of a private
// network only on the origin's own server (isSameServer); any other address
// is for the other checks to judge.
bool mayReachAddress(const QUrl &origin, const QUrl &target);
// Why a redirect to `next` is not followed, "" when it is: an address that is
// not allowed, plain http after any https address of the road so far, a
// local or private address that mayReachAddress refuses from the address the
// road started at, or an address already on the road (a loop).
QString redirectRefusal(const QList<QUrl> &road, const QUrl &next);

class HttpTransfer : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 25000;
    static constexpr qint64 DefaultMinimumBytesPerSecond = 10 * 1024;
    static constexpr int DefaultPaceWindowMs = 30000;

    // timeoutMs: the longest time without any data (connecting included).
    // maxBytes < 0: no limit; a longer body ends the transfer as TooLarge.
    static HttpTransfer *get(const QUrl &url, int timeoutMs = DefaultTimeoutMs, QObject *parent = nullptr,
                             qint64 maxBytes = -1);
    // Writes the body into `file`; the file appears only when the transfer
    // succeeded (an existing file is replaced then). maxBytes < 0: no limit.
    static HttpTransfer *download(const QUrl &url, const QString &file, qint64 maxBytes = -1,
                                  int timeoutMs = DefaultTimeoutMs, QObject *parent = nullptr);
    ~HttpTransfer() override;

    void cancel();
    // The pace below which a running transfer is stopped as TooSlow: fewer
    // than bytesPerSecond averaged over the last windowMs (checked once the
    // transfer has run that long).
    void setMinimumPace(qint64 bytesPerSecond, int windowMs);
    bool isRunning() const { return running_; }
    QUrl url() const { return url_; }
    const HttpResult &result() const { return result_; }

signals:
    // total is -1 while unknown.
    void progress(qint64 received, qint64 total);
    void finished(const lv::HttpResult &result);

private:
    HttpTransfer(const QUrl &url, int timeoutMs, QObject *parent);
    void begin();
    void request(const QUrl &address);
    // Follows a redirect answer to its next address when the road allows it
    // (true); otherwise false, with the reason in refusal when the answer was
    // a redirect that is not followed.
    bool followRedirect(QNetworkReply *reply, QString *refusal);
    void onReadyRead();
    void onFinished();
    void stop(HttpOutcome outcome, const QString &error);
    void complete();
    FileResult commitFile();
    void checkPace();

    QUrl url_;
    int timeoutMs_;
    qint64 maxBytes_ = -1;
    QString filePath_;
    QTemporaryFile *file_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QTimer *idle_ = nullptr;
    QTimer *pace_ = nullptr;
    qint64 minimumBytesPerSecond_ = DefaultMinimumBytesPerSecond;
    int paceWindowMs_ = DefaultPaceWindowMs;
    qint64 wireBytes_ = 0;                 // every body byte read, error pages too
    QList<QPair<qint64, qint64>> samples_; // (ms since the start, wireBytes_)
    QElapsedTimer clock_;
    QList<QUrl> visited_; // the addresses of the road so far
    bool running_ = false;
    bool stopped_ = false;
    HttpResult result_;
};

} // namespace lv
