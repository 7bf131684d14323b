/*
 * Holds the one LVState of the run; resetLV assigns a fresh default one.
 */
#include "larkvale/shell/LV.h"

namespace lv {
namespace {
LVState &state()
{
    static LVState s;
    return s;
}
}

LVState &LV()
{
    return state();
}

void resetLV()
{
    state() = LVState{};
}
}
