/*
 * Runs an HTTP server on a worker thread that answers one request per connection. The constructor
 * builds the QTcpServer on that thread, and each connection buffers bytes until the blank line
 * that ends the head. Impl::answer then writes the reply that the path's Route describes. The
 * route table and the hit counts are the only state that the test thread and the server thread
 * share, so every access to them holds the mutex. The setters replace a path's route whole while
 * the server runs, and a new route applies to any request whose head completes afterwards.
 */
#include "tests/support/LocalHttpServer.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace lvtest {

namespace {
// Describes how one path is answered. A default Route is a 200 with an empty body, and each setter
// fills only the fields its kind reads.
struct Route {
    enum Kind { Serve, Stall, Redirect, Trickle } kind = Serve;
    QByteArray body;
    int status = 200;
    QByteArray location;
    qsizetype firstBytes = -1; // Serve: bytes sent before the pause (-1: no pause)
    int pauseMs = 0;
    int intervalMs = 0; // Trickle: the time between two pieces
    int count = -1;     // Trickle: how many pieces (-1: for ever)
};

// Gives the reason phrase for the status line; any code not listed gets the placeholder "Status",
// so a test may use any number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

struct LocalHttpServer::Impl {
    QThread thread;
    QTcpServer *server = nullptr; // lives in `thread`
    // Set once in the constructor before it returns and only read afterwards, so it is read
    // without the mutex.
    quint16 port = 0;
    // Mutable so that the const hits() can lock it; it guards routes and hits, which the test
    // thread writes and the server thread reads.
    mutable QMutex mutex;
    QHash<QString, Route> routes;
    // Counts requests per path with the query removed, whether or not a route exists.
    QHash<QString, int> hits;

    // Runs on the server thread with the whole head in request. The path is taken from the request
    // line, so "GET /a?x=1 HTTP/1.1" gives "/a". The route is copied under the lock, so the reply
    // is written without holding it.
    void answer(QTcpSocket *socket, const QByteArray &request)
    {
        const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
        // A first line with fewer than two words gives an empty path, which is counted and looked
        // up like any other.
        QString path = first.size() >= 2 ? QString::fromLatin1(first.at(1)) : QString();
        const qsizetype q = path.indexOf(QLatin1Char('?'));
        if (q >= 0)
            path.truncate(q);
        Route route;
        bool found = false;
        {
            QMutexLocker lock(&mutex);
            ++hits[path];
            auto it = routes.constFind(path);
            if (it != routes.constEnd()) {
                route = it.value();
                found = true;
            }
        }
        // An unknown path is answered as a plain Serve route with 404.
        if (!found) {
            route.status = 404;
            route.body = "not found";
        }
        if (route.kind == Route::Stall)
            return; // keep the connection open and say nothing
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
        if (route.kind == Route::Redirect)
            head += "Location: " + route.location + "\r\n";
        head += "Content-Type: application/octet-stream\r\n";
        // A trickled answer has no length, so the client can find its end only when the connection
        // closes.
        if (route.kind != Route::Trickle)
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        // A timer owned by the socket writes one piece per tick. The piece counter is on the heap
        // because the lambda holds copies, and it is freed when the timer goes with the socket.
        if (route.kind == Route::Trickle) {
            auto *timer = new QTimer(socket);
            auto *sent = new int(0);
            QObject::connect(timer, &QObject::destroyed, [sent] { delete sent; });
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, route] {
                // With count 3, ticks one to three write pieces and tick four closes. With count <
                // 0 this never fires, and pieces go on until the client disconnects and the
                // socket, with its timer, is deleted.
                if (route.count >= 0 && *sent >= route.count) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                // Not faster than the client reads.
                if (socket->bytesToWrite() > (1 << 20))
                    return;
                socket->write(route.body);
                socket->flush();
                ++*sent;
            });
            timer->start(route.intervalMs);
            return;
        }
        // A firstBytes beyond the body's size sends it all now and nothing after the pause. The
        // single shot belongs to the socket, so it is dropped if the client leaves first.
        if (route.firstBytes >= 0) {
            socket->write(route.body.left(route.firstBytes));
            socket->flush();
            QTimer::singleShot(route.pauseMs, socket, [socket, rest = route.body.mid(route.firstBytes)] {
                socket->write(rest);
                socket->disconnectFromHost();
            });
            return;
        }
        socket->write(route.body);
        socket->disconnectFromHost(); // after the pending bytes are written
    }
};

// Starts the thread, then builds the server there through an anchor object that lives on it. The
// call blocks until listen has run, so port is known when the constructor returns.
LocalHttpServer::LocalHttpServer() : d_(std::make_unique<Impl>())
{
    d_->thread.start();
    Impl *d = d_.get();
    QObject *anchor = new QObject;
    anchor->moveToThread(&d_->thread);
    QMetaObject::invokeMethod(
        anchor,
        [d, anchor] {
            d->server = new QTcpServer(anchor);
            QObject::connect(d->server, &QTcpServer::newConnection, anchor, [d] {
                // Takes every queued connection. Each one gets its own head buffer, which is freed
                // when the socket is destroyed after disconnecting.
                while (QTcpSocket *socket = d->server->nextPendingConnection()) {
                    auto *buffer = new QByteArray;
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [d, socket, buffer] {
                        if (buffer->contains("\r\n\r\n"))
                            return; // one request per connection
                        buffer->append(socket->readAll());
                        // Answers once the blank line ending the head has arrived, however many
                        // reads that took; any request body is not looked at.
                        if (buffer->contains("\r\n\r\n"))
                            d->answer(socket, *buffer);
                    });
                }
            });
            // Port 0 lets the system choose a free port, which serverPort then reports.
            d->server->listen(QHostAddress::LocalHost, 0);
            d->port = d->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    // The anchor parents the server and the connection handlers; it is deleted as the thread ends.
    QObject::connect(&d_->thread, &QThread::finished, anchor, &QObject::deleteLater);
}

// Stops the server thread's event loop and waits for it to end, so no answer runs while Impl is
// being destroyed.
LocalHttpServer::~LocalHttpServer()
{
    d_->thread.quit();
    d_->thread.wait();
}

quint16 LocalHttpServer::port() const
{
    return d_->port;
}

// The path is appended as is, so "/a?x=1" keeps its query, which the server drops when it matches
// routes.
QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(d_->port).arg(path));
}

// Each setter replaces any earlier route for the path; hit counts are kept.
void LocalHttpServer::serve(const QString &path, const QByteArray &body, int status)
{
    QMutexLocker lock(&d_->mutex);
    Route r;
    r.body = body;
    r.status = status;
    d_->routes.insert(path, r);
}

// A firstBytes of 0 sends only the head at once.
void LocalHttpServer::servePaused(const QString &path, const QByteArray &body, qsizetype firstBytes, int pauseMs)
{
    QMutexLocker lock(&d_->mutex);
    Route r;
    r.body = body;
    r.firstBytes = firstBytes;
    r.pauseMs = pauseMs;
    d_->routes.insert(path, r);
}

// With intervalMs 0 the timer fires on every pass of the server's loop, and a tick writes nothing
// while more than 1 MiB is still unsent.
void LocalHttpServer::trickle(const QString &path, const QByteArray &piece, int intervalMs, int count)
{
    QMutexLocker lock(&d_->mutex);
    Route r;
    r.kind = Route::Trickle;
    r.body = piece;
    r.intervalMs = intervalMs;
    r.count = count;
    d_->routes.insert(path, r);
}

// The hit is still counted, but nothing is ever written; the connection lasts until the client
// closes it or the server stops.
void LocalHttpServer::stall(const QString &path)
{
    QMutexLocker lock(&d_->mutex);
    Route r;
    r.kind = Route::Stall;
    d_->routes.insert(path, r);
}

// The location goes out as UTF-8 in the Location header, and the body is empty with Content-Length
// 0.
void LocalHttpServer::redirect(const QString &path, const QString &location, int status)
{
    QMutexLocker lock(&d_->mutex);
    Route r;
    r.kind = Route::Redirect;
    r.status = status;
    r.location = location.toUtf8();
    d_->routes.insert(path, r);
}

// Gives 0 for a path that was never requested; requests are counted by path without their query.
int LocalHttpServer::hits(const QString &path) const
{
    QMutexLocker lock(&d_->mutex);
    return d_->hits.value(path);
}

} // namespace lvtest
