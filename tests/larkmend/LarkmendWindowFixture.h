#pragma once
// A fixture for Larkmend's windows: a fresh program folder, fresh wizard
// state, scripted dialogs and recorded program starts; every window left
// open is closed afterwards. Pictures kept for a look go into the build
// folder's "screenshots".
#include "larkmend/Mendmain.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace lvtest {

struct LarkmendWindows : ::testing::Test {
    TempProgramFolder folder;
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;

    void SetUp() override { lv::resetMendmain(); }
    void TearDown() override
    {
        QList<QPointer<QWidget>> tops;
        for (QWidget *w : QApplication::topLevelWidgets())
            tops << w;
        for (const QPointer<QWidget> &w : tops)
            if (w)
                w->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::restoreOverrideCursor();
        lv::resetMendmain();
    }

    // The visible top-level window of that class, if any.
    template <class W>
    static W *openWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<W *>(w); x && x->isVisible())
                return x;
        return nullptr;
    }
    template <class T = QWidget>
    static T *child(QWidget *w, const QString &name)
    {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    std::vector<lv::MessageRequest> messages() { return dialogs->messages(); }
    // Texts of the messages shown, in order.
    QStringList messageTexts()
    {
        QStringList out;
        for (const lv::MessageRequest &m : dialogs->messages())
            out << m.text;
        return out;
    }
    // Saves a picture of the window into the build folder.
    static void keepPicture(QWidget *w, const QString &name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

} // namespace lvtest
