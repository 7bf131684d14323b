#include "platform/Ini.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace lv;

// Every text that a window of the main program asks for has an English value
// that fits into the 254 characters the reader delivers.
TEST(EnglishLanguageFile, HasATextForEveryKeyTheWindowsRead)
{
    QFile list(QStringLiteral(LV_TEST_DATA_DIR "/language-keys.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const IniFile english = IniFile::load(QStringLiteral(LV_SOURCE_DIR "/resources/LANG/English.ini"));
    const QRegularExpression line(QStringLiteral("^\\[(\\w+)\\](\\w+)$"));
    int checked = 0;
    for (const QByteArray &raw : list.readAll().split('\n')) {
        const QString entry = QString::fromLatin1(raw).trimmed();
        if (entry.isEmpty())
            continue;
        const auto m = line.match(entry);
        ASSERT_TRUE(m.hasMatch()) << entry.toStdString();
        const QString text = english.value(m.captured(1), m.captured(2), 1000);
        EXPECT_FALSE(text.isEmpty()) << "no text for " << entry.toStdString();
        EXPECT_LE(text.size(), 254) << entry.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 200);
}
