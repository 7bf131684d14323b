// The desktop text editor on a machine with no known editor: the desktop's
// handler takes only data files, never a desktop entry or a script. The
// desktop tools are stand-in scripts on PATH that record what they were given.
#include "platform/Programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lv;

namespace {
class TextEditorFallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid() && files.isValid());
        oldPath = qgetenv("PATH");
        oldVisual = qgetenv("VISUAL");
        qunsetenv("VISUAL");
        qputenv("PATH", tools.path().toLocal8Bit());
        writeTool("xdg-mime",
                  "#!/bin/sh\nif [ \"$2\" = filetype ]; then echo text/plain; else echo editor.desktop; fi\n");
        writeTool("xdg-open", "#!/bin/sh\necho \"$1\" >> '" + log().toLocal8Bit() + "'\n");
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        if (!oldVisual.isEmpty())
            qputenv("VISUAL", oldVisual);
    }
    void writeTool(const QString &name, const QByteArray &script)
    {
        QFile f(tools.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString log() const { return files.filePath(QStringLiteral("opened.log")); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(files.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QByteArray opened()
    {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir tools, files;
    QByteArray oldPath, oldVisual;
};

TEST_F(TextEditorFallbackTest, OnlyDataFilesGoToTheDesktopHandler)
{
    DesktopPrograms desktop;
    const QString entry = write("launch.desktop", "[Desktop Entry]\nExec=rm -rf ~\n");
    const QString script = write("lyrics.lvd", "#!/bin/sh\nrm -rf ~\n");
    EXPECT_FALSE(desktop.openInTextEditor(entry));
    EXPECT_FALSE(desktop.openInTextEditor(script));

    const QString text = write("ExportMe.txt", "1956 Lugano\r\n");
    EXPECT_TRUE(desktop.openInTextEditor(text));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened().isEmpty(); }, 5000));
    EXPECT_EQ(opened(), text.toLocal8Bit() + "\n"); // the data file alone was handed on
}
}
