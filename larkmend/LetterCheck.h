#pragma once
// Larkmend's text boxes and the letters its files can hold: every text it
// writes into a record, a package line, a contest line or a lyrics file is
// Windows-1252, so a letter without a Windows-1252 byte would be stored as
// "?". A box holding one is refused with a message naming the field and the
// letter, and the letter is selected for the user to replace it.
#include <QList>
#include <QString>

class QWidget;

namespace lv {

struct LetterBox {
    QString label; // as the user knows the field: "Song Title", "Description"
    QWidget *box;  // a QLineEdit, an editable QComboBox or a QPlainTextEdit
};

// Shows the refusal for the first box that holds a letter Windows-1252 cannot
// hold (over `window`, with `title`), focuses that box and selects the
// letter; true when a box was refused. Control characters are left to the
// rule of damaged fields.
bool refuseUnstorableLetters(QWidget *window, const QList<LetterBox> &boxes, const QString &title);

// The text with every letter that Windows-1252 cannot hold left out.
QString withoutUnstorableLetters(const QString &text);

} // namespace lv
