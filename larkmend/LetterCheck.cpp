/*
 * boxText reads the text of a line edit, a combo box or a plain text edit. refuseUnstorableLetters
 * goes through the boxes in list order, stops at the first one with a fault, reports it and
 * selects the letter through selectInBox. withoutUnstorableLetters removes the faults one at a
 * time until firstTextFault finds none.
 */
#include "larkmend/LetterCheck.h"

#include "database/StoredText.h"
#include "platform/DialogHost.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace lv {

namespace {
QString boxText(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->currentText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText();
    // Any other widget reads as empty text, so it is never refused.
    return QString();
}

void selectInBox(QWidget *box, qsizetype position, qsizetype length)
{
    box->setFocus();
    // The selection lives in the combo's line edit; a non-editable combo has none, and then
    // nothing is selected.
    if (auto *combo = qobject_cast<QComboBox *>(box))
        box = combo->lineEdit();
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->setSelection(static_cast<int>(position), static_cast<int>(length));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        QTextCursor cursor(plain->document());
        cursor.setPosition(static_cast<int>(position));
        cursor.setPosition(static_cast<int>(position + length), QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
    }
}
} // namespace

bool refuseUnstorableLetters(QWidget *window, const QList<LetterBox> &boxes, const QString &title)
{
    for (const LetterBox &b : boxes) {
        const QString text = boxText(b.box);
        const TextFault fault = firstTextFault(text, true);
        if (!fault)
            continue;
        showMessage(window, storedTextRefusal(b.label, text, true), MsgIcon::Critical, MsgButtons::Ok, title);
        // The selection length is the fault character's size in UTF-16 units, so a letter made of
        // two units is selected whole.
        selectInBox(b.box, fault.position, fault.character.size());
        return true;
    }
    return false;
}

QString withoutUnstorableLetters(const QString &text)
{
    QString out = text;
    // The search starts over from the beginning after each removal and ends when no fault is left.
    for (TextFault fault = firstTextFault(out, true); fault; fault = firstTextFault(out, true))
        out.remove(fault.position, fault.character.size());
    return out;
}

} // namespace lv
