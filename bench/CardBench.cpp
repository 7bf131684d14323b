// The country card as the user waits for it, in the real main window (shown,
// with its shipped pictures and language file) on the large database: the
// card of a country with an entry for every year (72 entries, five pictures,
// sound, video and lyrics each) from the click on the country in the
// toolbar's list to the card painted, and one step to the next entry from the
// click on Next to the card painted again.
// Counter "songs_opens": how often songs.lv2 was opened per event; a case
// that opens it more than once per event stops with an error.
// Goals: open at most 100 ms, step at most 20 ms.
#include "bench/ShippedFolder.h"
#include "database/EntryFiles.h"
#include "database/ProgramFolder.h"
#include "larkvale/app/Main.h"
#include "larkvale/app/RegisterWindows.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/SeeCountry.h"
#include "tests/support/FileOpenCounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double OpenGoalMs = 100;
constexpr double StepGoalMs = 20;

// Notes the paint of any widget of a country card.
class CardPaintWatch : public QObject {
public:
    CardPaintWatch() { qApp->installEventFilter(this); }
    ~CardPaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            for (QObject *o = watched; o; o = o->parent())
                if (qobject_cast<lv::SeeCountry *>(o)) {
                    painted = true;
                    break;
                }
        }
        return false;
    }
};

// Runs the action and the events that follow it until the card has been
// painted (the whole window is painted and put on screen in that one pass);
// the time in milliseconds.
template <class Action>
double untilCardPainted(Action action)
{
    CardPaintWatch watch;
    QElapsedTimer clock;
    clock.start();
    action();
    while (!watch.painted && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return clock.nsecsElapsed() / 1e6;
}

// The main window of the program on the shipped folder, as the start-up
// leaves it, with the country card's folder chosen.
struct Desk {
    QString previousFolder = lv::ProgramFolder::path();
    QString country;
    std::unique_ptr<lv::Main> main;

    Desk()
    {
        const lvbench::ShippedFolder &shipped = lvbench::shippedFolder();
        lv::ProgramFolder::set(shipped.path);
        country = shipped.countries.value(0);
        static const bool registered = (lv::registerWindows(), true);
        Q_UNUSED(registered);
        lv::resetLV();
        lv::SetDefaultSettings();
        lv::LoadSettings();
        lv::LV().ShowTipsAtStartup = false;
        main = std::make_unique<lv::Main>();
        main->showMaximized();
        QElapsedTimer wait;
        wait.start();
        while (!main->isVisible() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
    ~Desk()
    {
        lv::WindowRegistry::DeleteAllWindows();
        QCoreApplication::processEvents();
        main.reset();
        lv::resetLV();
        lv::ProgramFolder::set(previousFolder);
    }

    // The country's item in the toolbar's country list.
    QAction *countryItem() const
    {
        for (QAction *a : main->Button[5]->menu()->actions())
            if (a->text() == country)
                return a;
        return nullptr;
    }

    lv::SeeCountry *openCard()
    {
        const auto &cards = lv::WindowRegistry::CountryCards();
        return cards.isEmpty() ? nullptr : qobject_cast<lv::SeeCountry *>(cards.last().data());
    }

    void closeCards()
    {
        lv::WindowRegistry::DeleteAllWindows();
        QCoreApplication::processEvents();
    }
};

// Reports the opens of songs.lv2 per event; false (and the case stopped) when
// an event opened it more than once.
bool reportOpens(benchmark::State &state, lvtest::FileOpenCounter &opens, const QString &songs, qint64 events)
{
    const double perEvent = events ? double(opens.take(songs)) / events : 0;
    state.counters["songs_opens"] = perEvent;
    if (perEvent > 1.0) {
        state.SkipWithError("songs.lv2 was opened more than once per event");
        return false;
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void OpenCountryCardToPainted(benchmark::State &state)
{
    Desk desk;
    QAction *item = desk.countryItem();
    if (!item) {
        state.SkipWithError("the country is not in the toolbar's list");
        return;
    }
    const QString songs = lv::songsPath(desk.country);
    lvtest::FileOpenCounter opens({songs});
    std::vector<double> times;
    int entries = 0;
    for (auto _ : state) {
        const double ms = untilCardPainted([item] { item->trigger(); });
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        if (lv::SeeCountry *card = desk.openCard())
            entries = card->entryCount();
        desk.closeCards();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["median_ms"] = median(times);
    state.counters["goal_ms"] = OpenGoalMs;
    if (reportOpens(state, opens, songs, state.iterations()))
        lvbench::printVerdict("open a 72-entry card, click to painted (median)", median(times), OpenGoalMs);
}
BENCHMARK(OpenCountryCardToPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);

void StepCountryCardToPainted(benchmark::State &state)
{
    Desk desk;
    QAction *item = desk.countryItem();
    if (!item) {
        state.SkipWithError("the country is not in the toolbar's list");
        return;
    }
    untilCardPainted([item] { item->trigger(); });
    lv::SeeCountry *card = desk.openCard();
    if (!card) {
        state.SkipWithError("no card opened");
        return;
    }
    auto *next = card->findChild<QPushButton *>(QStringLiteral("Command2"));
    const int first = card->entryRecord();
    const QString songs = lv::songsPath(desk.country);
    lvtest::FileOpenCounter opens({songs});
    std::vector<double> times;
    qint64 events = 0;
    for (auto _ : state) {
        if (!next->isEnabled()) {
            state.PauseTiming();
            untilCardPainted([&] { card->ReadLarkData(first); });
            ++events;
            state.ResumeTiming();
        }
        const double ms = untilCardPainted([next] { next->click(); });
        ++events;
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["entries"] = card->entryCount();
    state.counters["median_ms"] = median(times);
    state.counters["goal_ms"] = StepGoalMs;
    if (reportOpens(state, opens, songs, events))
        lvbench::printVerdict("one step on the card, click to painted (median)", median(times), StepGoalMs);
}
BENCHMARK(StepCountryCardToPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);

} // namespace
