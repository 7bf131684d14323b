#pragma once
// The pictures of the country card that do not come from an entry: the place
// medals and the shipped status pictures.
#include <QPixmap>

namespace lv {

// A medal for places 1 to 3: a coloured disc with the place in it.
QPixmap medalPicture(int place);

// A shipped status picture of the program folder ("nopic.gif",
// "yessound.gif", ...), decoded once per file: every step of every card shows
// several of them. A file that changes (another time or size) is decoded
// again; a missing one gives no picture.
QPixmap statusPicture(const char *name);

} // namespace lv
