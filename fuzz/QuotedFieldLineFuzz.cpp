// The field-stream reader and the contest list over any bytes: no crash, every
// call makes progress, and contests written back read the same.
#include "database/Hosts.h"
#include "database/QuotedFieldLine.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    lv::QuotedFieldReader in(bytes);
    size_t calls = 0;
    for (int i = 0; !in.atEnd(); ++i) {
        if (++calls > size) // each field takes at least one byte
            std::abort();
        switch (i % 4) {
        case 0: (void)in.int16(); break;
        case 1: (void)in.text(); break;
        case 2: (void)in.int64(); break;
        default: (void)in.field(); break;
        }
    }

    // An unquoted field may hold a double quote; written back it is a single one.
    QList<lv::HostRecord> hosts = lv::parseHosts(bytes);
    QByteArray written;
    for (lv::HostRecord &h : hosts) {
        written += lv::formatHostLine(h);
        for (QString *t : {&h.city, &h.semiFinalDate, &h.finalDate, &h.venue, &h.presenters, &h.finalAct})
            *t = lv::quotedFieldText(*t);
    }
    if (lv::parseHosts(written) != hosts)
        std::abort();
    return 0;
}
