/*
 * Turns a wizard choice into its task window: choices 1, 2 and 4 are made new, 3 and 6 open
 * through their class with the year, and any other number, 5 among them, gives null.
 */
#include "larkmend/LMAddContest.h"
#include "larkmend/LMAddCountry.h"
#include "larkmend/LMAddEntry.h"
#include "larkmend/LMAddSemi.h"
#include "larkmend/LMMultimedia.h"
#include "larkmend/Mendmain.h"

namespace lv {

QWidget *openTaskWindow(int wizardChoice, const QString &year)
{
    switch (wizardChoice) {
    case 1: return new LMAddCountry;
    case 2: return new LMAddEntryOptions;
    case 3: return LMAddContest::open(year);
    case 4: return new LMMultimedia;
    case 6: return LMAddSemi::open(year);
    default: return nullptr;
    }
}

} // namespace lv
