#include "larkvale/editor/LyricsForm.h"

#include "database/Cp1252.h"
#include "database/StoredText.h"
#include "larkvale/shell/SharedServices.h"
#include "platform/DialogHost.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

namespace lv {

LyricsForm::LyricsForm(QWidget *owner, const QString &caption, const QString &text,
                       std::function<void(const QString &)> onOk)
    : QDialog(lockableMainWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      owner_(owner), onOk_(std::move(onOk))
{
    setObjectName(QStringLiteral("LyricsForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setFixedSize(twips(6600), twips(7000));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(8, 8, width() - 16, height() - 56);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    Text1->setFont(f);
    Text1->setPlainText(text);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry((width() - 96) / 2, height() - 40, 96, 30);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &LyricsForm::onCommand1Clicked);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString LyricsForm::text() const
{
    // The raw text keeps every character (a plain-text copy would turn
    // non-breaking spaces into blanks); blocks are separated by U+2029.
    QString t = Text1->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

void LyricsForm::onCommand1Clicked()
{
    const QString t = text();
    if (toCp1252(t).size() > MaxEditedLyricsBytes) {
        showMessage(this,
                    QStringLiteral("These lyrics are too long: a lyrics file may hold at most %1 bytes.")
                        .arg(MaxEditedLyricsBytes),
                    MsgIcon::Critical);
        return;
    }
    // A letter the lyrics file cannot hold would become '?': the user
    // replaces it first.
    const QString refusal = storedTextRefusal(QStringLiteral("Lyrics"), t, true);
    if (!refusal.isEmpty()) {
        showMessage(this, refusal, MsgIcon::Critical);
        const TextFault fault = firstTextFault(t, true);
        QTextCursor c = Text1->textCursor();
        c.setPosition(static_cast<int>(fault.position));
        c.setPosition(static_cast<int>(fault.position + fault.character.size()), QTextCursor::KeepAnchor);
        Text1->setTextCursor(c);
        Text1->setFocus();
        return;
    }
    if (onOk_)
        onOk_(t);
    close();
}

LyricsForm::~LyricsForm()
{
    if (owner_)
        owner_->setEnabled(true);
}

void LyricsForm::closeEvent(QCloseEvent *e)
{
    if (owner_)
        owner_->setEnabled(true);
    e->accept();
}

void LyricsForm::keyPressEvent(QKeyEvent *e)
{
    // Esc closes the window as its close box does (the pending lyrics stay).
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace lv
