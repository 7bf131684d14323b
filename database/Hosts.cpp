/*
 * Reads and writes hosts.lvd as a stream of quoted fields, seven per contest, through
 * QuotedFieldReader and QuotedFieldWriter. parseHosts and formatHostLine use the same field order,
 * so contests written by writeHosts read back in that order. Writing goes through
 * replaceFileSafely in the program folder, via Hosts2.lvd, with an empty backup name.
 */
#include "database/Hosts.h"
#include "database/ProgramFolder.h"
#include "database/QuotedFieldLine.h"
#include "database/RecordFile.h"
#include "database/SafeReplace.h"

#include <algorithm>

namespace lv {
QString hostsPath()
{
    return ProgramFolder::file(HostsFileName);
}

QList<HostRecord> parseHosts(const QByteArray &bytes)
{
    QList<HostRecord> hosts;
    QuotedFieldReader in(bytes);
    // The end is checked only between contests; the seven reads of one contest run without a
    // check.
    while (!in.atEnd()) {
        HostRecord h;
        h.year = in.int16();
        h.city = in.text();
        h.semiFinalDate = in.text();
        h.finalDate = in.text();
        h.venue = in.text();
        h.presenters = in.text();
        h.finalAct = in.text();
        hosts.append(h);
    }
    return hosts;
}

QList<HostRecord> readHosts(bool *missing)
{
    return parseHosts(detail::readWholeFile(hostsPath(), missing));
}

QByteArray formatHostLine(const HostRecord &h)
{
    // This field order must match the order of the reads in parseHosts, or the fields shift on the
    // next read.
    return QuotedFieldWriter()
        .number(h.year)
        .text(h.city)
        .text(h.semiFinalDate)
        .text(h.finalDate)
        .text(h.venue)
        .text(h.presenters)
        .text(h.finalAct)
        .line();
}

FileResult writeHosts(const QList<HostRecord> &hosts)
{
    QByteArray bytes;
    for (const HostRecord &h : hosts)
        bytes += formatHostLine(h);
    // The contests are written in the list's order; only readHostsInYearOrder sorts.
    return replaceFileSafely(ProgramFolder::path(), HostsFileName, HostsTempFileName, QString(), bytes);
}
QList<HostRecord> readHostsInYearOrder()
{
    QList<HostRecord> hosts = readHosts();
    // stable_sort keeps the file order of two contests of the same year.
    std::stable_sort(hosts.begin(), hosts.end(),
                     [](const HostRecord &a, const HostRecord &b) { return a.year < b.year; });
    return hosts;
}

} // namespace lv
