#pragma once
// The contest list hosts.lvd of the program folder: one contest per line in
// the QuotedFieldLine syntax, seven fields, no header, in the file's order.
#include "database/FileResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lv {

inline const QString HostsFileName = QStringLiteral("hosts.lvd");
inline const QString HostsTempFileName = QStringLiteral("Hosts2.lvd");

struct HostRecord {
    qint16 year = 0;
    QString city;
    QString semiFinalDate;
    QString finalDate;
    QString venue;
    QString presenters;
    QString finalAct;
    bool operator==(const HostRecord &) const = default;
};

// The real path of hosts.lvd.
QString hostsPath();
// Every contest of hosts.lvd in file order; a missing file gives none and
// sets *missing.
QList<HostRecord> readHosts(bool *missing = nullptr);
// The contests in a file's bytes; fields are read as a stream, seven per
// contest, until no field is left.
QList<HostRecord> parseHosts(const QByteArray &bytes);
// One contest as a line: Year bare, the six texts quoted, CR LF.
QByteArray formatHostLine(const HostRecord &host);
// The contests of hosts.lvd in year order whatever the file's order (two
// lines of one year keep their order), as the choosers list them.
QList<HostRecord> readHostsInYearOrder();
// Rewrites hosts.lvd with these contests through Hosts2.lvd.
FileResult writeHosts(const QList<HostRecord> &hosts);

} // namespace lv
