#pragma once
// A small HTTP server on 127.0.0.1 for tests and benchmarks. It runs on its
// own thread, so a client in the test's thread (or a program it starts) is
// served while the test waits. Each path can serve bytes with a status, stall
// (accept, read the request and never answer), pause halfway or redirect.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

namespace lvtest {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    quint16 port() const;
    // http://127.0.0.1:<port><path>; path starts with '/'.
    QUrl url(const QString &path) const;

    void serve(const QString &path, const QByteArray &body, int status = 200);
    void stall(const QString &path);
    // Serves the head and the first `firstBytes` of the body at once and the
    // rest after `pauseMs`.
    void servePaused(const QString &path, const QByteArray &body, qsizetype firstBytes, int pauseMs);
    // Serves the head (without a length) at once and then `piece` every
    // intervalMs, `count` times (for ever when count < 0): a server that
    // trickles, or one whose answer never ends.
    void trickle(const QString &path, const QByteArray &piece, int intervalMs, int count = -1);
    void redirect(const QString &path, const QString &location, int status = 302);
    // How many requests reached the path.
    int hits(const QString &path) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

} // namespace lvtest
