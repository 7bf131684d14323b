#pragma once
// The dialog host of the tests: answers come from a script, and every dialog
// that would have been shown is recorded with its texts and title.
#include "platform/DialogHost.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace lv {

// For tests: answers come from queues; every request is recorded. A message
// with no scripted answer gets the default button's answer; an input box with
// none gets "" (askText: a null QString() in texts, or none left, answers
// Cancel; QStringLiteral("") is an empty answer); a file dialog with none is cancelled; a printer set-up with
// none accepts (the test has already pointed the printer at a PDF file).
class ScriptedDialogHost : public DialogHost {
public:
    struct Shown {
        QString kind; // "message", "input", "open", "save", "folder", "color", "printer"
        MessageRequest message;
        QString prompt, title, filter, initial;
        bool pageRange = true;      // printer dialogs: whether pages could be chosen
        QPointer<QWidget> parent;   // the window the dialog stands over
        bool parentVisible = false; // whether that window was shown then
    };
    std::deque<MsgAnswer> answers;
    std::deque<QString> texts; // input boxes
    std::deque<QString> files; // open, save and folder dialogs
    std::deque<QColor> colors;
    std::deque<bool> printerAnswers;
    std::vector<Shown> shown;
    // Optional hook run when a message is shown (for example to check state).
    std::function<void(const MessageRequest &)> onMessage;

    std::vector<MessageRequest> messages() const;
    MessageRequest lastMessage() const;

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

// Installs a ScriptedDialogHost for the lifetime of the object and restores
// the real host afterwards.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScriptedDialogHost *operator->() { return host_; }
    ScriptedDialogHost &operator*() { return *host_; }

private:
    ScriptedDialogHost *host_;
};

} // namespace lv
