#pragma once
// The lyrics window of the entry editor: the lyrics of one entry in a text
// box; OK hands the text to the editor as its pending lyrics. While it is
// open the editor is disabled; closing it in any way enables the editor.
#include "database/Lyrics.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace lv {

// Lyrics larger than this (in bytes of the file) are not edited here: a file
// is read no further, and saving what was read would cut it.
constexpr qint64 MaxEditedLyricsBytes = LyricsReadLimit;

class LyricsForm : public QDialog {
    Q_OBJECT
public:
    // owner: the window disabled while this one is open. text: the lines,
    // joined by '\n'. onOk receives the text when OK is pressed.
    LyricsForm(QWidget *owner, const QString &caption, const QString &text, std::function<void(const QString &)> onOk);
    ~LyricsForm() override;

    // The text of the box, lines joined by '\n', every character kept.
    QString text() const;
    void onCommand1Clicked();
    // The owner goes first: nothing is enabled when this window goes.
    void releaseOwner() { owner_ = nullptr; }

    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QPointer<QWidget> owner_;
    std::function<void(const QString &)> onOk_;
};

} // namespace lv
