#pragma once
// What a text of the database may hold, one rule for every writer: record
// fields, lines of update packages, language texts. The bytes are Windows-1252
// (Cp1252.h), so a letter without a Windows-1252 byte would be stored as '?';
// and a record field holding a control character other than tab, CR and LF
// is judged damaged by every reader (Records.h). A writer refuses such a text
// with storedTextRefusal's message, which names the field and the character,
// and lets the user correct it.
#include <QList>
#include <QString>

namespace lv {

// The stored width, in characters, of the texts of an entry record (title,
// artist, composer, lyricist, media descriptions).
constexpr int StoredTextWidth = 40;

struct TextFault {
    enum Kind { None, NoWindows1252Byte, ControlCharacter };
    Kind kind = None;
    QString character; // the offending character (a letter outside the BMP whole)
    qsizetype position = -1;
    explicit operator bool() const { return kind != None; }
};

// The first character of a text that cannot be stored as it is. Control
// characters other than tab, CR and LF count only where controlsAllowed is
// false (record fields and one-line package fields; lyrics keep theirs).
TextFault firstTextFault(const QString &text, bool controlsAllowed = false);

// The message refusing a text typed for a field ("Title", "Picture 2
// description", ...); empty when the text can be stored.
QString storedTextRefusal(const QString &fieldName, const QString &text, bool controlsAllowed = false);

// A text of a field with the width it is stored in (0: the whole text).
struct NamedText {
    QString label; // as the user knows the field: "Title", "Song Title", "Venue"
    QString text;
    int width = 0;
};
// The same for several fields: the message for the first one whose stored
// part (its text cut to its width) cannot be stored; empty when all can.
QString storedTextRefusal(const QList<NamedText> &fields);

// The message for a record that breaks the damage rule (damagedFieldOf).
QString damagedFieldRefusal(const QString &fieldName);

} // namespace lv
