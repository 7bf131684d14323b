#pragma once
// Every message box, input box and file, colour or print dialog of the three
// programs goes through the current DialogHost. The real host shows Qt
// dialogs; tests install a scripted host (tests/support/ScriptedDialogs.h)
// that answers from a script and records what was shown.
#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class QPrinter;

namespace lv {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 0; // 0 = first button, 1 = second, 2 = third
    QString title;
};

class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual MsgAnswer message(QWidget *parent, const MessageRequest &request) = 0;
    // Cancel gives "".
    virtual QString inputBox(QWidget *parent, const QString &prompt, const QString &title,
                             const QString &defaultText) = 0;
    // An input box that tells Cancel apart from an empty answer: Cancel gives
    // no value. The default takes inputBox's answer and never reports Cancel.
    virtual std::optional<QString> askText(QWidget *parent, const QString &prompt, const QString &title,
                                           const QString &defaultText);
    // filter: "desc|pat;pat|desc|pat". An empty result means cancelled.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &filter,
                             const QString &initialPath) = 0;
    // askOverwrite false: the dialog does not ask about an existing file (the
    // caller asks itself, through message()).
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &initialPath,
                             bool askOverwrite = true) = 0;
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &initialPath) = 0;
    // Invalid colour means cancelled.
    virtual QColor chooseColor(QWidget *parent, const QColor &initial) = 0;
    // Lets the user set up the printer; false means cancelled. With
    // pageRange false the dialog offers no choice of pages.
    virtual bool setUpPrinter(QWidget *parent, QPrinter &printer, bool pageRange = true) = 0;
};

// The host in use: a real QtDialogHost unless a test installed another.
// Every dialog shown through it appears with the normal pointer, also when
// the caller set the busy pointer (which comes back after the answer).
DialogHost &dialogs();
// Installs a host (takes ownership); nullptr restores the real one.
void setDialogHost(std::unique_ptr<DialogHost> host);

// Shorthand for the common message box.
MsgAnswer showMessage(QWidget *parent, const QString &text, MsgIcon icon = MsgIcon::None,
                      MsgButtons buttons = MsgButtons::Ok, const QString &title = QString(), int defaultButton = 0);

// Converts a filter "desc|pat;pat|desc|pat" to Qt's "desc (pat pat);;desc (pat)".
QString toQtFilter(const QString &filter);
// Line breaks of CR alone (or CR LF) become '\n' for display.
QString normaliseLineBreaks(const QString &text);
// A window title fits on one line: the first line of the text, control
// characters shown as blanks, cut to MaxTitleLength characters with "..."
// (a title built from a long name from a file stays readable).
constexpr int MaxTitleLength = 100;
QString oneLineTitle(const QString &title);

class QtDialogHost : public DialogHost {
public:
    MsgAnswer message(QWidget *parent, const MessageRequest &request) override;
    QString inputBox(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText) override;
    std::optional<QString> askText(QWidget *parent, const QString &prompt, const QString &title,
                                   const QString &defaultText) override;
    QString openFile(QWidget *parent, const QString &title, const QString &filter, const QString &initialPath) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &initialPath,
                     bool askOverwrite = true) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &initialPath) override;
    QColor chooseColor(QWidget *parent, const QColor &initial) override;
    bool setUpPrinter(QWidget *parent, QPrinter &printer, bool pageRange = true) override;
};

// The answer of the request's default button (the first button when the
// default names none of them).
MsgAnswer defaultAnswer(const MessageRequest &request);

} // namespace lv
