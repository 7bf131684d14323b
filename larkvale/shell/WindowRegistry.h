#pragma once
// The window registry of the main program: the growable lists of open
// document windows (country cards, contest windows, semi-final windows) and
// their openers. Each opening appends one new window; no element is reused
// or removed. The document windows live in other folders and register how
// they are made through the factories below (see registerViews()).
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMdiArea;

namespace lv {

class WindowRegistry {
public:
    // Makes a new document window and loads it from the shared selection.
    // hasEntries is set by contest and semi-final windows: false when the
    // window found nothing to show (the opener then reports and unloads it).
    using Factory = std::function<QWidget *(bool &hasEntries)>;

    static void setCountryCardFactory(Factory f);
    static void setContestWindowFactory(Factory f);
    static void setSemiFinalWindowFactory(Factory f);

    // The MDI area that document windows open in (set by the main window).
    static void setMdiArea(QMdiArea *area);
    static QMdiArea *mdiArea();

    // Openers: return the new window's position (from 1) in its list.
    static int OpenCountryCard();
    static int OpenContestWindow();
    static int OpenSemiFinalWindow();
    // Closes every window of the three lists (after a change of language).
    static void DeleteAllWindows();

    static const QList<QPointer<QWidget>> &CountryCards();
    static const QList<QPointer<QWidget>> &ContestWindows();
    static const QList<QPointer<QWidget>> &SemiFinalWindows();

    // For tests: forget every window and factory.
    static void reset();
};

// Installs the factories of the document windows of larkvale/views.
void registerViews();

} // namespace lv
