// Fuzz target: the update package reader takes any bytes without crashing,
// and every record it gives has its kind's field count or is marked
// incomplete.
#include "packages/PackageFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const lv::PackageContents contents = lv::parsePackage(bytes);
    for (const lv::PackageRecord &r : contents.records) {
        const int expected = lv::packageFieldCount(r.kind());
        if (expected == 0 || (r.complete && r.fields.size() != expected) || r.fields.size() > expected || r.line < 1)
            abort();
        (void)r.country();
        (void)r.year();
    }
    if (contents.nonEmptyLines < 0)
        abort();
    return 0;
}
