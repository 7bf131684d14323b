#pragma once
// The rule every writer of Larkmend applies to a text before it stores it:
// a text that Larkvale's readers would judge damaged (a control character
// other than tab, CR and LF within its stored width) is refused with a
// message naming the field, so that nothing Larkmend writes is later shown
// as a damaged file.
#include <QList>
#include <QString>

namespace lv {

struct NamedText {
    QString label; // as the user knows the field: "Title", "Song Title", "Venue"
    QString text;
    int width = 0; // the characters a record keeps; 0: the whole text
};

// The stored width of the texts of an entry record (title, artist, composer,
// lyricist, media descriptions).
constexpr int StoredTextWidth = 40;

// Empty when every text may be stored; otherwise a message naming the first
// field that would be judged damaged.
QString damagedFieldMessage(const QList<NamedText> &fields);

} // namespace lv
