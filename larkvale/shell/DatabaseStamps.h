#pragma once
// What the database files looked like when the main program last read them:
// size and time of change of the country list, the contest list and each
// country's entries files. Another program (the update program) may write
// them while this one runs; comparing the stamps tells which countries it
// changed, so that only their windows read them again.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace lv {

class DatabaseStamps {
public:
    // A change as the window registry announces it: (country, year), with ""
    // for every country and 0 for every year.
    using Change = QPair<QString, int>;

    // Takes the stamps of every file.
    void takeAll();
    // Takes the stamps of one country's files again.
    void take(const QString &country);
    // The changes since the stamps were taken ((\"\", 0) when a list file
    // changed); the stamps then describe the files as they are now.
    QList<Change> changesSinceTaken();

private:
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime changed;
        bool operator==(const Stamp &o) const { return exists == o.exists && size == o.size && changed == o.changed; }
    };
    using CountryStamp = QList<Stamp>;
    static Stamp stampOf(const QString &path);
    static CountryStamp countryStamp(const QString &country);
    QList<Stamp> listStamps() const;

    QList<Stamp> lists_;
    QHash<QString, CountryStamp> countries_; // by the country's name in lower case
    bool taken_ = false;
};

} // namespace lv
