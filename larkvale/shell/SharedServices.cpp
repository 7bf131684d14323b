/*
 * Services shared by the main program's windows: a progress window for work that runs outside the
 * event loop, locking of the main window's input, ending the program, a wait cursor, and message
 * boxes for a missing or damaged country file or a program that cannot be started. State for the
 * whole process lives in function-local statics: the lockable main window, the locked flag, the
 * ender set by setProgramEnder and the main-window appearance. The lockable window is held in a
 * QPointer, so it reads null once that window is destroyed. ProgressBox shows a ProgressForm
 * placed through replaceSingleWindow and deletes it when the box is destroyed.
 */
#include "larkvale/shell/SharedServices.h"
#include "platform/Twips.h"

#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/SingleWindow.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QDateTime>
#include <QToolBar>
#include <QWindow>

namespace lv {
namespace {

QPointer<QMainWindow> &lockable()
{
    static QPointer<QMainWindow> w;
    return w;
}

bool &lockedFlag()
{
    static bool locked = false;
    return locked;
}

std::function<void()> &ender()
{
    static std::function<void()> e;
    return e;
}

// The parts of the main window that take the user's input; dialogs parented
// to the main window are not among them, so they stay usable while it is
// locked.
void setMainInputEnabled(bool enabled)
{
    // With no window, either never set or already destroyed, locking and unlocking only change the
    // flag.
    QMainWindow *w = lockable();
    if (!w)
        return;
    if (QMenuBar *bar = w->menuBar())
        bar->setEnabled(enabled);
    // Only toolbars that are direct children are switched; toolbars nested deeper keep their
    // state.
    for (QToolBar *tb : w->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        tb->setEnabled(enabled);
    if (QWidget *central = w->centralWidget())
        central->setEnabled(enabled);
}
}

// A frameless, always-on-top tool window with no parent, sized in twips and centred on the primary
// screen's available area.
ProgressForm::ProgressForm() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setFixedSize(twips(5715), twips(900));
    setAutoFillBackground(true);
    vbWait = new QLabel(this);
    vbWait->setObjectName(QStringLiteral("vbWait"));
    vbWait->setGeometry(twips(240), twips(120), twips(5055), twips(255));
    ProBar = new QProgressBar(this);
    ProBar->setObjectName(QStringLiteral("ProBar"));
    ProBar->setGeometry(twips(240), twips(360), twips(5175), twips(255));
    ProBar->setTextVisible(false);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ProgressBox::ProgressBox(const QString &text, int steps)
{
    // Only one long operation runs at a time: its window replaces any other.
    form_ = replaceSingleWindow(new ProgressForm);
    form_->vbWait->setText(text);
    // A negative step count becomes 0, and a range of 0 to 0 makes the bar a busy indicator with
    // no fixed end.
    form_->ProBar->setRange(0, steps < 0 ? 0 : steps);
    form_->ProBar->setValue(0);
    form_->show();
    // The work that follows runs without the event loop: wait (briefly) until
    // the window is on screen, so that it paints now and with every step.
    QElapsedTimer waited;
    waited.start();
    // The loop ends once the window is exposed, once form_ is null, or after 500 ms. Events are
    // processed in slices of up to 20 ms, with user input left out.
    while (form_ && !(form_->windowHandle() && form_->windowHandle()->isExposed()) && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (form_)
        form_->repaint();
}

ProgressBox::~ProgressBox()
{
    delete form_;
}

void ProgressBox::step()
{
    if (!form_)
        return;
    QProgressBar *bar = form_->ProBar;
    // The value stops at the maximum, so steps beyond the count given to the constructor change
    // nothing.
    bar->setValue(std::min(bar->value() + 1, bar->maximum()));
    // Repaint only when the bar visibly moves: the work runs without the
    // event loop, and a repaint per step would slow long runs down.
    // At most about 20 repaints a second, and the full bar is always shown.
    const int percent = bar->maximum() > 0 ? bar->value() * 100 / bar->maximum() : 100;
    if (percent != shownPercent_ && (percent == 100 || pacer_.due())) {
        shownPercent_ = percent;
        bar->repaint();
    }
}

void ProgressBox::setText(const QString &text)
{
    if (!form_)
        return;
    form_->vbWait->setText(text);
    // The label text is always set but repainted only when textPacer_ allows, so the newest text
    // appears with a later repaint.
    if (textPacer_.due())
        form_->vbWait->repaint();
}

ProgressForm *ProgressBox::current()
{
    return singleWindow<ProgressForm>();
}

namespace {
MainWindowAppearance &appearanceSlot()
{
    static MainWindowAppearance appearance;
    return appearance;
}
}

void setMainWindowAppearance(MainWindowAppearance appearance)
{
    appearanceSlot() = std::move(appearance);
}

const MainWindowAppearance &mainWindowAppearance()
{
    return appearanceSlot();
}

void setLockableMainWindow(QMainWindow *window)
{
    lockable() = window;
    // Setting a new window clears the locked flag but does not re-enable that window's input
    // parts.
    lockedFlag() = false;
}

QMainWindow *lockableMainWindow()
{
    return lockable();
}

void lockMainWindow()
{
    // The flag is set even when no lockable window exists.
    lockedFlag() = true;
    setMainInputEnabled(false);
}

void unlockMainWindow()
{
    lockedFlag() = false;
    setMainInputEnabled(true);
}

bool mainWindowLocked()
{
    return lockedFlag();
}

void endProgram()
{
    // A set ender replaces the default ending entirely; nothing below runs.
    if (ender()) {
        ender()();
        return;
    }
    // Every window closes with the program; nothing is left to save.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}

void setProgramEnder(std::function<void()> e)
{
    ender() = std::move(e);
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

bool countryHasEntriesFile(QWidget *owner, const QString &country)
{
    // An empty name skips this refusal and reaches the NoData message below; a name that is not
    // plain gets only the refusal message.
    if (!country.isEmpty() && !isPlainCountryName(country)) {
        showMessage(owner, refusedCountryNameMessage(country), MsgIcon::Critical);
        return false;
    }
    const QString path = isPlainCountryName(country) ? songsPath(country) : QString();
    // Only a regular file counts; a directory with the entries file's name does not.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return true;
    showMessage(owner, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoData")), MsgIcon::Critical);
    return false;
}

void tellDamagedEntryFiles(QWidget *owner, const QStringList &countries)
{
    // A file is known by its path, size and time of change: the same damage
    // is told once, a file damaged anew again.
    static QSet<QString> told;
    QStringList fresh;
    for (const QString &country : countries) {
        const QFileInfo fi(songsPath(country));
        // The key joins absolute path, size and change time in milliseconds, separated by "|".
        // Rewriting the file changes its size or time, so its damage is told again.
        const QString key = fi.absoluteFilePath() + QLatin1Char('|') + QString::number(fi.size()) + QLatin1Char('|') +
                            QString::number(fi.lastModified().toMSecsSinceEpoch());
        // A path with no file-name part is never told. A country named twice in one call is told
        // once.
        if (!fi.fileName().isEmpty() && !told.contains(key) && !fresh.contains(country)) {
            told.insert(key);
            fresh.append(country);
        }
    }
    if (fresh.isEmpty())
        return;
    // One country gets a message naming it and its file path; several share one message that lists
    // them.
    const QString text =
        fresh.size() == 1
            ? QStringLiteral(
                  "The entries file of %1 (%2) is damaged: some of its records hold values that no entry "
                  "can have. Only its valid entries are shown; the file is left as it is. Data recovery (menu "
                  "Maintenance) can put its previous version back.")
                  .arg(fresh.first(), fresh.first() + QLatin1Char('\\') + SongsFileName)
            : QStringLiteral("The entries files (%1) of these countries are damaged: %2. Some of their records hold "
                             "values that no entry can have. Only their valid entries are shown; the files are left "
                             "as they are. Data recovery (menu Maintenance) can put their previous versions back.")
                  .arg(SongsFileName, fresh.join(QStringLiteral(", ")));
    showMessage(owner, text, MsgIcon::Exclamation, MsgButtons::Ok, DamagedFileTitle);
}

bool StartSiblingProgramOrTell(QWidget *owner, const QString &name, const QStringList &arguments)
{
    if (startSiblingProgram(name, arguments))
        return true;
    showMessage(owner,
                QStringLiteral("%1 could not be started. Check that the program \"%2\" is in Larkvale's folder "
                               "and may be run.")
                    .arg(name, QDir::toNativeSeparators(siblingProgramPath(name))),
                MsgIcon::Critical);
    return false;
}

int OpenWithAssociatedProgram(QWidget *owner, const QString &file, const QStringList &parameters)
{
    // The result is passed back unchanged; only OpenRefused gets a message here, and any other
    // failure is left to the caller.
    const int result = programs().openWithAssociatedProgram(file, parameters);
    if (result == OpenRefused)
        showMessage(owner,
                    QStringLiteral("\"%1\" was not opened: only data files such as pictures, sound, "
                                   "video and text are handed to other programs.")
                        .arg(QDir::toNativeSeparators(file)),
                    MsgIcon::Exclamation);
    return result;
}

bool OpenInTextEditor(QWidget *owner, const QString &file)
{
    if (programs().openInTextEditor(file))
        return true;
    showMessage(owner,
                QStringLiteral("No text editor could be started to open \"%1\".").arg(QDir::toNativeSeparators(file)),
                MsgIcon::Exclamation);
    return false;
}

} // namespace lv
