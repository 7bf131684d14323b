/*
 * Installs, at start, the factories through which the window registry makes the country card, the
 * contest window and the semi-final window, and the command that shows the search form. Each
 * factory makes its window and reports through hasEntries whether that window has anything to
 * show.
 */
#include "larkvale/views/RegisterViews.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/SearchForm.h"
#include "larkvale/views/SeeCountry.h"
#include "larkvale/views/SemiDetails.h"
#include "larkvale/views/ShowYear.h"

namespace lv {
// Each document window adds the line that installs its factory here.
void registerViews()
{
    WindowRegistry::setCountryCardFactory([](bool &hasEntries) {
        // The card always counts as having entries: for a country without any, it opens with empty
        // values instead of failing.
        hasEntries = true;
        auto *card = new SeeCountry;
        // The card is the receiver, so this connection ends when the card is deleted.
        QObject::connect(WindowRegistry::notices(), &DatabaseNotices::databaseChanged, card,
                         &SeeCountry::onDatabaseChanged);
        return card;
    });
    WindowRegistry::setContestWindowFactory([](bool &hasEntries) {
        auto *w = new ShowYear;
        hasEntries = w->hasEntries();
        return w;
    });
    WindowRegistry::setSemiFinalWindowFactory([](bool &hasEntries) {
        auto *w = new SemiDetails;
        hasEntries = w->hasRows();
        return w;
    });
    WindowRegistry::setCommand(RegistryCommand::SearchForm, [] { return SearchForm::showSearch(); });
}
}
