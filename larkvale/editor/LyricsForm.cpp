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
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace lv {
namespace {

// A text box lays out a whole block at a time, and adding a block costs
// far more than adding a character: the box stays quick with the largest
// lyrics file only when its blocks are few and short. A line longer than
// this is cut into blocks of at most this many characters; each piece but
// the last ends with a zero-width space, the mark that the block break
// after it is no line break of the text. A text of many lines puts several
// of them into one block, separated by line separators (shown as line
// breaks).
constexpr qsizetype BlockChars = 512;
// Up to this many lines, every line is a block of its own.
constexpr qsizetype LinesOfTheirOwn = 1000;
// Ends a piece of a cut line; anywhere else in the box it stands for
// nothing (a piece joined to the next one by the user).
constexpr QChar PieceMark(0x200B);

// Fills the box with the text, lines joined by '\n', in blocks as above.
void fillBox(QPlainTextEdit *box, const QString &text)
{
    const bool grouped = text.count(QLatin1Char('\n')) >= LinesOfTheirOwn;
    QString content;
    content.reserve(text.size() + 2 * (text.size() / BlockChars) + 16);
    qsizetype blockSize = 0; // the characters in the current block
    bool first = true;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (!first) {
            if (grouped && blockSize + 1 + line.size() <= BlockChars) {
                content += QChar::LineSeparator;
                ++blockSize;
            } else {
                content += QChar::ParagraphSeparator;
                blockSize = 0;
            }
        }
        first = false;
        while (blockSize + line.size() > BlockChars) {
            // Cut after the last blank of the piece when there is one in
            // its second half, so that words stay whole.
            qsizetype take = BlockChars - blockSize;
            const qsizetype blank = line.left(take).lastIndexOf(QLatin1Char(' '));
            if (blank >= take / 2)
                take = blank + 1;
            content += line.left(take);
            content += PieceMark;
            content += QChar::ParagraphSeparator;
            line = line.mid(take);
            blockSize = 0;
        }
        content += line;
        blockSize += line.size();
    }
    box->setPlainText(content);
}

// The text of the box, lines joined by '\n'; positions, when given,
// receives the position in the box of each character of the text.
QString boxText(const QTextDocument *doc, std::vector<int> *positions = nullptr)
{
    QString t;
    t.reserve(doc->characterCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The raw text keeps every character (a plain-text copy would turn
        // non-breaking spaces into blanks).
        const QString block = b.text();
        for (qsizetype i = 0; i < block.size(); ++i) {
            QChar c = block.at(i);
            if (c == PieceMark)
                continue;
            if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = QLatin1Char('\n');
            t += c;
            if (positions)
                positions->push_back(static_cast<int>(b.position() + i));
        }
        if (b.next().isValid() && !block.endsWith(PieceMark)) {
            t += QLatin1Char('\n');
            if (positions)
                positions->push_back(static_cast<int>(b.position() + block.size()));
        }
    }
    return t;
}

} // namespace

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
    // A box with a vertical scroll bar only wraps its lines, a word longer
    // than the box anywhere.
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    Text1->setFont(f);
    fillBox(Text1, text);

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
    return boxText(Text1->document());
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
        std::vector<int> positions;
        boxText(Text1->document(), &positions);
        QTextCursor c = Text1->textCursor();
        c.setPosition(positions.at(static_cast<size_t>(fault.position)));
        c.setPosition(positions.at(static_cast<size_t>(fault.position + fault.character.size() - 1)) + 1,
                      QTextCursor::KeepAnchor);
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
