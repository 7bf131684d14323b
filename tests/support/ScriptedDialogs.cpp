/*
 * Each dialog call records a Shown entry, then pops the next answer from its own queue. When that
 * queue is empty, a fixed answer is used instead. The queues are separate, so the order of answers
 * matters only within one kind of dialog. messages() and lastMessage() read back only the message
 * entries.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>

#include <memory>

namespace lv {

std::vector<MessageRequest> ScriptedDialogHost::messages() const
{
    std::vector<MessageRequest> out;
    for (const auto &s : shown)
        if (s.kind == QLatin1String("message"))
            out.push_back(s.message);
    return out;
}

// An empty log gives a default-constructed MessageRequest.
MessageRequest ScriptedDialogHost::lastMessage() const
{
    const auto all = messages();
    return all.empty() ? MessageRequest{} : all.back();
}

// The recorded copy gets the application name as its title when none was given, and onMessage sees
// that copy. The default answer is still worked out from the request as it was passed.
MsgAnswer ScriptedDialogHost::message(QWidget *parent, const MessageRequest &r)
{
    Shown s;
    s.kind = QStringLiteral("message");
    s.parent = parent;
    // Recorded at call time, since the QPointer alone cannot show later whether the window was
    // visible then.
    s.parentVisible = parent && parent->isVisible();
    s.message = r;
    if (s.message.title.isEmpty())
        s.message.title = QCoreApplication::applicationName();
    shown.push_back(s);
    if (onMessage)
        onMessage(s.message);
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    return defaultAnswer(r);
}

QString ScriptedDialogHost::inputBox(QWidget *, const QString &prompt, const QString &title, const QString &def)
{
    Shown s;
    s.kind = QStringLiteral("input");
    s.prompt = prompt;
    s.title = title;
    s.initial = def;
    shown.push_back(s);
    if (texts.empty())
        return QString();
    QString t = texts.front();
    texts.pop_front();
    return t;
}

std::optional<QString> ScriptedDialogHost::askText(QWidget *parent, const QString &prompt, const QString &title,
                                                   const QString &def)
{
    // Looks ahead before inputBox pops the queue. A null entry or an empty queue means Cancel,
    // while an empty but non-null string is an answer. The dialog is recorded either way.
    const bool cancelled = texts.empty() || texts.front().isNull();
    const QString t = inputBox(parent, prompt, title, def);
    if (cancelled)
        return std::nullopt;
    return t;
}

// Shared by the open, save and folder dialogs, which all draw on the one files queue. An empty
// queue returns an empty path, as a cancelled dialog would.
static QString takeFile(ScriptedDialogHost &h, const char *kind, const QString &title, const QString &filter,
                        const QString &initial)
{
    ScriptedDialogHost::Shown s;
    s.kind = QString::fromLatin1(kind);
    s.title = title;
    s.filter = filter;
    s.initial = initial;
    h.shown.push_back(s);
    if (h.files.empty())
        return QString();
    QString f = h.files.front();
    h.files.pop_front();
    return f;
}

QString ScriptedDialogHost::openFile(QWidget *, const QString &title, const QString &filter, const QString &initial)
{
    return takeFile(*this, "open", title, filter, initial);
}

QString ScriptedDialogHost::saveFile(QWidget *, const QString &title, const QString &filter, const QString &initial,
                                     bool)
{
    // The overwrite flag is not used, so a scripted save never asks.
    return takeFile(*this, "save", title, filter, initial);
}

QString ScriptedDialogHost::chooseFolder(QWidget *, const QString &title, const QString &initial)
{
    return takeFile(*this, "folder", title, QString(), initial);
}

QColor ScriptedDialogHost::chooseColor(QWidget *, const QColor &initial)
{
    Shown s;
    s.kind = QStringLiteral("color");
    // The initial color is recorded by its name, such as "#ff0000".
    s.initial = initial.name();
    shown.push_back(s);
    // With no scripted color, an invalid QColor is returned.
    if (colors.empty())
        return QColor();
    QColor c = colors.front();
    colors.pop_front();
    return c;
}

bool ScriptedDialogHost::setUpPrinter(QWidget *, QPrinter &, bool pageRange)
{
    Shown s;
    s.kind = QStringLiteral("printer");
    s.pageRange = pageRange;
    shown.push_back(s);
    if (printerAnswers.empty())
        return true;
    const bool b = printerAnswers.front();
    printerAnswers.pop_front();
    return b;
}

// Keeps a raw pointer while the unique_ptr is handed to setDialogHost; the destructor passes
// nullptr.
ScopedScriptedDialogs::ScopedScriptedDialogs()
{
    auto h = std::make_unique<ScriptedDialogHost>();
    host_ = h.get();
    setDialogHost(std::move(h));
}

ScopedScriptedDialogs::~ScopedScriptedDialogs()
{
    setDialogHost(nullptr);
}
} // namespace lv
