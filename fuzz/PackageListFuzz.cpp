// Fuzz target: the package list from a server goes through the parser, the
// list's limits and the judgement of its rows without crashing; every row is
// either offered or refused with a reason, and an offered row keeps to the
// rules (an address of at most 255 characters, a size above 0 within the
// free space given).
// fuzz-sources: platform/Zip.cpp
// fuzz-libs: zip Qt6::Network
#include "larkfetch/PackageList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    (void)lv::packageListRefusal(bytes);
    const QList<lv::PackageListRecord> records = lv::parsePackageList(bytes);
    constexpr qint64 FreeBytes = qint64(64) << 20;
    const lv::OfferedPackages rows =
        lv::offeredPackages(records, QStringLiteral("/nonexistent/Downloaded Stuff"),
                            QUrl(QStringLiteral("http://127.0.0.1:8080/list.txt")), FreeBytes);
    if (rows.offered.size() + rows.refused.size() > records.size())
        abort();
    for (const lv::PackageListRecord &r : rows.offered) {
        if (r.url.trimmed().size() > 255 || r.fileSize <= 0 || qint64(r.fileSize) * 1024 > FreeBytes)
            abort();
        (void)lv::shownListText(r.description);
        (void)lv::downloadByteLimit(r.fileSize);
    }
    for (const lv::RefusedPackageRow &r : rows.refused)
        if (r.reason.isEmpty())
            abort();
    return 0;
}
