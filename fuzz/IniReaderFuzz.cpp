// Fuzz target: the INI reader takes any bytes without crashing, never gives
// more than the buffer allows, and a value written into any file reads back
// unchanged while the other keys keep their values.
#include "platform/Ini.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const lv::IniFile ini(bytes);
    const QString before = ini.value(QStringLiteral("General"), QStringLiteral("WhatLang"));
    if (before.size() > lv::IniBufferSize - 1 ||
        ini.value(QStringLiteral("General"), QStringLiteral("x"), 4).size() > 3)
        abort();

    const lv::IniFile written(
        ini.withValue(QStringLiteral("Internal"), QStringLiteral("ExecViewer"), QStringLiteral("1")));
    if (written.value(QStringLiteral("internal"), QStringLiteral("execviewer")) != QLatin1String("1"))
        abort();
    if (written.value(QStringLiteral("General"), QStringLiteral("WhatLang")) != before)
        abort();
    return 0;
}
