// Where a list may send Larkfetch: a row of the list and a redirect of the
// list's server follow one rule for this machine and the local network.
#include "larkfetch/PackageList.h"
#include "platform/Http.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lv;

TEST(SameServer, RowsAndRedirectsReachLocalAddressesOnlyOnTheirOwnServer)
{
    const struct {
        const char *origin; // the list's address, where the road starts
        const char *target; // a row's address, or where a redirect leads
        bool taken;
    } cases[] = {
        {"http://127.0.0.1:8080/list.txt", "http://127.0.0.1:8080/p.zip", true},
        {"http://127.0.0.1:8080/list.txt", "http://127.0.0.1:8081/p.zip", false},
        // the same machine under another name is another server
        {"http://127.0.0.1:8080/list.txt", "http://localhost:8080/p.zip", false},
        {"http://localhost:8080/list.txt", "http://127.0.0.1:8080/p.zip", false},
        {"http://localhost:8080/list.txt", "http://LOCALHOST:8080/p.zip", true},
        {"http://127.0.0.1:8080/list.txt", "http://127.0.0.2:8080/p.zip", false},
        {"http://[::1]:8080/list.txt", "http://[0:0:0:0:0:0:0:1]:8080/p.zip", true},
        {"http://[::1]:8080/list.txt", "http://127.0.0.1:8080/p.zip", false},
        // the ports a scheme implies count as written
        {"https://10.0.0.2/list.txt", "https://10.0.0.2:443/p.zip", true},
        {"http://127.0.0.1/list.txt", "http://127.0.0.1:80/p.zip", true},
        {"http://127.0.0.1/list.txt", "https://127.0.0.1/p.zip", false},
        // a public list never sends Larkfetch into the local network
        {"https://larkvale.org/list.txt", "https://192.168.1.5/p.zip", false},
        {"https://larkvale.org/list.txt", "https://[::1]/p.zip", false},
        {"https://192.168.1.5/list.txt", "https://192.168.1.6/p.zip", false},
        // public addresses are for the other checks to judge
        {"http://127.0.0.1:8080/list.txt", "https://mirror.larkvale.org/p.zip", true},
    };
    QTemporaryDir downloaded;
    for (const auto &c : cases) {
        const QUrl origin(c.origin), target(c.target);
        const PackageListRecord row{QStringLiteral("row"), QString::fromLatin1(c.target), QStringLiteral("Update"), 2};
        const OfferedPackages rows = offeredPackages({row}, downloaded.path(), origin);
        const QString redirect = redirectRefusal({origin}, target);
        if (c.taken) {
            EXPECT_EQ(rows.offered.size(), 1) << c.origin << " -> " << c.target;
            EXPECT_TRUE(redirect.isEmpty()) << c.origin << " -> " << c.target << ": " << redirect.toStdString();
            continue;
        }
        ASSERT_EQ(rows.refused.size(), 1) << c.origin << " -> " << c.target;
        EXPECT_EQ(rows.refused.first().reason.toStdString(),
                  "the address names a local or private address other than the list's own server and port")
            << c.origin << " -> " << c.target;
        EXPECT_EQ(redirect.toStdString(), "The server sent the transfer to a local or private address other than its "
                                          "own server and port (" +
                                              target.toString().toStdString() + ")")
            << c.origin;
    }
}
