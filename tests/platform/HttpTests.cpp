/*
 * Tests HttpTransfer and the address rules behind it against a LocalHttpServer on the loopback
 * address. Each transfer is made with get or download and passed to finish, which waits for its
 * one finished signal, takes its HttpResult and deletes it; outcomes such as Refused, Timeout,
 * TooLarge, TooSlow and Cancelled are then read from that result. The free functions
 * isAllowedHttpUrl, redirectRefusal and isLocalOrPrivateHost are also checked directly with tables
 * of cases. Download tests list the target folder afterwards, since a file is expected only after
 * a complete, successful transfer.
 */
#include "platform/Http.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace lv;
using lvtest::LocalHttpServer;

namespace {
// Waits up to waitMs for finished and expects it exactly once. The result is copied out before the
// transfer is deleted, so the caller must not use t afterwards.
HttpResult finish(HttpTransfer *t, int waitMs = 15000)
{
    QSignalSpy done(t, &HttpTransfer::finished);
    EXPECT_TRUE(done.wait(waitMs));
    EXPECT_EQ(done.count(), 1);
    HttpResult r = t->result();
    delete t;
    return r;
}

// Bytes that vary with position, so a lost or misplaced chunk changes the comparison: i = 256
// gives 256 * 31 + 1 = 7937, stored as its low byte 1.
QByteArray pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 31 + (i >> 8));
    return b;
}
} // namespace

TEST(Http, AddressesOtherThanHttpsOrLoopbackHttpAreRefused)
{
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://larkvale.org/de3/larkvale/updates230.txt", true},
        {"http://127.0.0.1:8080/a.zip", true},
        {"http://127.5.6.7/a.zip", true},
        {"http://localhost/a.zip", true},
        {"http://[::1]/a.zip", true},
        {"http://larkvale.org/a.zip", false},
        {"http://10.0.0.1/a.zip", false},
        {"ftp://127.0.0.1/a.zip", false},
        {"file:///etc/passwd", false},
        {"https:///nohost", false},
        {"a.zip", false},
    };
    for (const auto &c : cases) {
        const FileResult allowed = isAllowedHttpUrl(QUrl(c.url));
        EXPECT_EQ(bool(allowed), c.allowed) << c.url;
        // A refusal names its reason; an allowed address has none.
        EXPECT_EQ(allowed.message.isEmpty(), c.allowed) << c.url;
    }

    // A refused address still ends through finished, with outcome Refused and no body, so callers
    // handle it on the same path as any other end.
    HttpResult r = finish(HttpTransfer::get(QUrl("file:///etc/passwd")));
    EXPECT_EQ(r.outcome, HttpOutcome::Refused);
    EXPECT_TRUE(r.body.isEmpty());
}

TEST(Http, GetDeliversTheBodyOrTheHttpError)
{
    LocalHttpServer server;
    const QByteArray body = pattern(70000);
    server.serve("/list.txt", body);
    server.serve("/gone.txt", "error page", 404);

    HttpResult ok = finish(HttpTransfer::get(server.url("/list.txt")));
    EXPECT_EQ(ok.outcome, HttpOutcome::Success);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, body);

    HttpResult missing = finish(HttpTransfer::get(server.url("/gone.txt")));
    EXPECT_EQ(missing.outcome, HttpOutcome::HttpError);
    EXPECT_EQ(missing.status, 404);
    // An error status gives HttpError with the status kept; the server's error page is not
    // returned as the body, and the error text names the code.
    EXPECT_TRUE(missing.body.isEmpty());
    EXPECT_TRUE(missing.error.contains("404"));
}

TEST(Http, SilentServerTimesOutAndCancelEndsATransfer)
{
    LocalHttpServer server;
    server.stall("/slow");
    QElapsedTimer clock;
    clock.start();
    // A 700 ms limit: the result must come after about that long and well before five seconds, and
    // the single hit shows no retry was made.
    HttpResult r = finish(HttpTransfer::get(server.url("/slow"), 700));
    EXPECT_EQ(r.outcome, HttpOutcome::Timeout);
    EXPECT_GE(clock.elapsed(), 650);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(server.hits("/slow"), 1);

    QTemporaryDir dir;
    // With 60000 as the last argument, the cancel 100 ms in, not a time limit, is what ends this
    // transfer.
    HttpTransfer *t = HttpTransfer::download(server.url("/slow"), dir.filePath("x.zip"), -1, 60000);
    // The transfer is the lambda's context, so the call is dropped if the transfer is deleted
    // first.
    QTimer::singleShot(100, t, [t] { t->cancel(); });
    HttpResult c = finish(t);
    EXPECT_EQ(c.outcome, HttpOutcome::Cancelled);
    // Hidden files are listed too, so a partly written temporary file would also be caught.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(Http, DownloadWritesTheFileOnlyWhenComplete)
{
    LocalHttpServer server;
    // 3 << 20 is 3 MiB, so the body arrives in many pieces.
    const QByteArray body = pattern(3 << 20);
    server.serve("/a.zip", body);
    server.serve("/missing.zip", "no", 404);
    QTemporaryDir dir;

    HttpTransfer *t = HttpTransfer::download(server.url("/a.zip"), dir.filePath("a.zip"));
    // The spy is made before finish runs the event loop, so no progress signal is missed.
    QSignalSpy steps(t, &HttpTransfer::progress);
    HttpResult r = finish(t);
    EXPECT_EQ(r.outcome, HttpOutcome::Success);
    EXPECT_EQ(r.received, body.size());
    ASSERT_FALSE(steps.isEmpty());
    // The last progress step counts the whole body.
    EXPECT_EQ(steps.last().at(0).toLongLong(), body.size());
    QFile f(dir.filePath("a.zip"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), body);

    // An HTTP error and a body past the limit leave no file behind.
    EXPECT_EQ(finish(HttpTransfer::download(server.url("/missing.zip"), dir.filePath("m.zip"))).outcome,
              HttpOutcome::HttpError);
    // A limit of 1 << 20, 1 MiB, against the 3 MiB body gives TooLarge.
    EXPECT_EQ(finish(HttpTransfer::download(server.url("/a.zip"), dir.filePath("big.zip"), 1 << 20)).outcome,
              HttpOutcome::TooLarge);
    // Only a.zip remains: neither the 404 nor the oversized download left a file, hidden or not.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.zip"}));
}

TEST(Http, RedirectsAreFollowedOnlyToAllowedAddresses)
{
    LocalHttpServer server;
    server.serve("/real.txt", "payload");
    // One redirect stays on this server; the others lead to plain http on another host and to a
    // file address.
    server.redirect("/moved", server.url("/real.txt").toString());
    server.redirect("/away", "http://example.org/evil.txt");
    server.redirect("/file", "file:///etc/passwd");

    HttpResult moved = finish(HttpTransfer::get(server.url("/moved")));
    EXPECT_EQ(moved.outcome, HttpOutcome::Success);
    EXPECT_EQ(moved.body, "payload");
    for (const char *path : {"/away", "/file"}) {
        HttpResult r = finish(HttpTransfer::get(server.url(path)));
        EXPECT_EQ(r.outcome, HttpOutcome::Refused) << path;
        EXPECT_TRUE(r.body.isEmpty()) << path;
    }
}

TEST(Http, ProgressIsReportedWhileTheBodyArrives)
{
    LocalHttpServer server;
    const QByteArray body = pattern(300 * 1024);
    // The first 200 KiB are sent, then the server waits 1500 ms; the 1200 ms wait below therefore
    // ends inside that pause.
    server.servePaused("/slow.zip", body, 200 * 1024, 1500);
    QTemporaryDir dir;
    HttpTransfer *t = HttpTransfer::download(server.url("/slow.zip"), dir.filePath("slow.zip"));
    QSignalSpy steps(t, &HttpTransfer::progress);
    // During the pause the first part has been counted.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !steps.isEmpty() && steps.last().at(0).toLongLong() == 200 * 1024; }, 1200));
    // The second argument is the total, already known while the body is still arriving.
    EXPECT_EQ(steps.last().at(1).toLongLong(), body.size());
    EXPECT_TRUE(t->isRunning());
    EXPECT_EQ(finish(t).received, body.size());
}

TEST(Http, RedirectsFromHttpsNeverLeadToPlainHttpAndLoopsAreNamed)
{
    const QUrl secure("https://larkvale.org/list.txt"), local("http://127.0.0.1:8080/list.txt");
    const struct {
        QList<QUrl> road;
        const char *next;
        const char *refusal; // "" when followed
    } cases[] = {
        {{secure}, "http://127.0.0.1:8080/x.zip", "from https to plain http"},
        {{local, secure}, "http://localhost/x.zip", "from https to plain http"},
        {{secure}, "https://mirror.larkvale.org/x.zip", ""},
        {{local}, "https://larkvale.org/x.zip", ""},
        {{local}, "http://127.0.0.1:8080/other.txt", ""},
        {{local}, "http://example.org/x.zip", "Plain http is not used"},
        {{local, QUrl("http://127.0.0.1:8080/b")}, "http://127.0.0.1:8080/list.txt", "redirects in a loop"},
        {{secure}, "https://larkvale.org/./list.txt", "redirects in a loop"},
        // this machine and the local network only on the server and port the road began at
        {{local}, "http://127.0.0.1:9090/list.txt", "local or private address other than its own server and port"},
        {{secure}, "https://192.168.1.5/x.zip", "local or private address"},
        {{secure}, "https://[::1]:443/x.zip", "local or private address"},
        {{QUrl("https://10.0.0.2/list.txt")}, "https://10.0.0.2:443/x.zip", ""},
    };
    for (const auto &c : cases) {
        const QString why = redirectRefusal(c.road, QUrl(c.next));
        if (QByteArray(c.refusal).isEmpty())
            EXPECT_TRUE(why.isEmpty()) << c.next << ": " << why.toStdString();
        else
            EXPECT_TRUE(why.contains(c.refusal)) << c.next << ": " << why.toStdString();
    }

    LocalHttpServer server;
    server.redirect("/a", server.url("/b").toString());
    server.redirect("/b", server.url("/a").toString());
    // The loop is named when /b leads back to /a, so each path is requested exactly once.
    HttpResult loop = finish(HttpTransfer::get(server.url("/a")));
    EXPECT_EQ(loop.outcome, HttpOutcome::Refused);
    EXPECT_EQ(loop.error.toStdString(),
              "The server redirects in a loop: " + server.url("/a").toString().toStdString() + " leads back to itself");
    EXPECT_EQ(server.hits("/a"), 1);
    EXPECT_EQ(server.hits("/b"), 1);

    // A road of ten redirects is followed to its end; an eleventh is not.
    for (int i = 0; i < 11; ++i)
        server.redirect(QString("/hop%1").arg(i), server.url(QString("/hop%1").arg(i + 1)).toString());
    // Serving /hop10 replaces the redirect the loop set on it, so /hop0 reaches it after ten
    // redirects.
    server.serve("/hop10", "ten");
    server.serve("/hop11", "eleven");
    HttpResult ten = finish(HttpTransfer::get(server.url("/hop0")));
    EXPECT_EQ(ten.outcome, HttpOutcome::Success) << ten.error.toStdString();
    EXPECT_EQ(ten.body, "ten");
    // Now /hop10 redirects as well, making an eleventh redirect, which is refused before /hop11 is
    // ever asked for.
    server.redirect("/hop10", server.url("/hop11").toString());
    HttpResult eleven = finish(HttpTransfer::get(server.url("/hop0")));
    EXPECT_EQ(eleven.outcome, HttpOutcome::Refused);
    EXPECT_EQ(eleven.error, "The server redirects more than 10 times in a row");
    EXPECT_EQ(server.hits("/hop11"), 0);
}

TEST(Http, ATransferThatTricklesIsStoppedAtItsPaceAndAFastOneIsNot)
{
    LocalHttpServer server;
    // One "x" every 100 ms, about 10 bytes a second.
    server.trickle("/trickle.zip", "x", 100); // 10 bytes a second, for ever
    server.serve("/fast.zip", pattern(200 * 1024));
    QTemporaryDir dir;

    QElapsedTimer clock;
    clock.start();
    HttpTransfer *t = HttpTransfer::download(server.url("/trickle.zip"), dir.filePath("t.zip"), -1, 1000);
    // Far below 1024 bytes a second over a 1500 ms window, so TooSlow comes after about 1.5 s, as
    // the clock checks show.
    t->setMinimumPace(1024, 1500); // 1 KB/s over 1.5 seconds
    HttpResult slow = finish(t);
    EXPECT_EQ(slow.outcome, HttpOutcome::TooSlow);
    EXPECT_EQ(slow.error, "The server sent less than 1 KB/s over 1.5 seconds");
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The defaults are 10 KB/s over 30 seconds.
    HttpTransfer *f = HttpTransfer::download(server.url("/fast.zip"), dir.filePath("f.zip"));
    HttpResult fast = finish(f);
    EXPECT_EQ(fast.outcome, HttpOutcome::Success);
    // The cancel runs on the first turn of the event loop, before any pace check could end the
    // transfer.
    HttpTransfer *d = HttpTransfer::get(server.url("/trickle.zip"), 60000);
    QTimer::singleShot(0, d, [d] { d->cancel(); });
    EXPECT_EQ(finish(d).outcome, HttpOutcome::Cancelled);
}

TEST(Http, GetStopsABodyPastItsLimit)
{
    LocalHttpServer server;
    server.trickle("/endless.txt", QByteArray(64 * 1024, 'x'), 0); // as fast as it goes, for ever
    // The last argument caps the body at 1 MiB; the endless 64 KiB stream passes it, and nothing
    // of the body is returned.
    HttpResult r = finish(HttpTransfer::get(server.url("/endless.txt"), 5000, nullptr, 1 << 20));
    EXPECT_EQ(r.outcome, HttpOutcome::TooLarge);
    EXPECT_TRUE(r.body.isEmpty());
}

TEST(Http, LocalAndPrivateHostsAreKnown)
{
    // Loopback, the 10, 172.16 to 172.31 and 192.168 ranges, link-local, the unspecified address,
    // IPv6 unique-local and link-local, and an IPv4-mapped private address.
    for (const char *host : {"localhost", "127.0.0.1", "127.9.9.9", "::1", "10.1.2.3", "172.16.0.1", "172.31.255.255",
                             "192.168.1.10", "169.254.1.1", "0.0.0.0", "fd12::1", "fe80::1", "::ffff:192.168.0.1"})
        EXPECT_TRUE(isLocalOrPrivateHost(host)) << host;
    // Edges just outside the ranges: 172.32 is past 172.31, 192.169 is past 192.168, and the IPv6
    // documentation range counts as public.
    for (const char *host : {"larkvale.org", "8.8.8.8", "172.32.0.1", "192.169.0.1", "2001:db8::1", "11.0.0.1"})
        EXPECT_FALSE(isLocalOrPrivateHost(host)) << host;
}

TEST(Http, DownloadOntoAFullDiskIsReportedWithTheSystemsText)
{
    QTemporaryDir work;
    const QString disk = work.filePath(QStringLiteral("disk"));
    lvtest::SmallDisk small(disk, 64);
    if (!small.available())
        GTEST_SKIP() << "no right to mount a small file system here";
    LocalHttpServer server;
    // 400 KiB, which the test expects not to fit on the small file system.
    server.serve(QStringLiteral("/big.zip"), pattern(400 * 1024));
    const QString target = disk + QStringLiteral("/big.zip");

    HttpResult r = finish(HttpTransfer::download(server.url(QStringLiteral("/big.zip")), target));

    EXPECT_EQ(r.outcome, HttpOutcome::Failed);
    // The error carries the system's own text for the failed write.
    EXPECT_TRUE(r.error.contains(QStringLiteral("No space left on device"))) << r.error.toStdString();
    EXPECT_FALSE(r.error.contains(QStringLiteral("Unknown error"))) << r.error.toStdString();
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing half-written is left";
}
