/*
 * Calls the registration functions of the views, editor and extras folders, in that order.
 */
#include "larkvale/app/RegisterWindows.h"

#include "larkvale/editor/RegisterEditor.h"
#include "larkvale/extras/RegisterExtras.h"
#include "larkvale/views/RegisterViews.h"

namespace lv {
void registerWindows()
{
    registerViews();
    registerEditor();
    registerExtras();
}
}
