/*
 * Sends every dialog through one host for the whole process. dialogs() returns a fixed wrapper.
 * Each wrapper method lifts the busy pointers and forwards to the installed host, which becomes a
 * QtDialogHost on first use unless setDialogHost put another host in the slot. QtDialogHost turns
 * the toolkit-free requests (button sets, icons, "desc|pat" filters) into Qt message boxes, input
 * dialogs and file, colour and print dialogs, and maps the pressed button back to a MsgAnswer. The
 * helpers keep titles to one line, convert line breaks and filters, and pick the answer that a
 * default-button index names.
 */
#include "platform/DialogHost.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

namespace lv {
namespace {
// The slot is a function-local static, so it exists before its first use. It starts empty and
// installedHost fills it when a dialog first needs it.
std::unique_ptr<DialogHost> &hostSlot()
{
    static std::unique_ptr<DialogHost> host;
    return host;
}

// Lists the answers in the order their buttons appear. defaultButton and defaultAnswer index into
// this order, and message() reads the last entry as the answer for a box closed without a button.
// The return after the switch is reached only for a value outside the enum.
std::vector<MsgAnswer> answersOf(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    }
    return {MsgAnswer::Ok};
}

QMessageBox::StandardButton standardOf(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    case MsgAnswer::Abort: return QMessageBox::Abort;
    case MsgAnswer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

// The slot is read again on every call, so a host installed or cleared by setDialogHost takes
// effect at the next dialog. An empty slot gets a fresh QtDialogHost.
DialogHost &installedHost()
{
    auto &h = hostSlot();
    if (!h)
        h = std::make_unique<QtDialogHost>();
    return *h;
}

// Lifts every busy pointer that the caller set while a dialog is up, so that
// the user answers it with the normal pointer, and puts them back afterwards
// (the caller's work goes on after the answer).
class NormalPointer {
public:
    // Override cursors form a stack. The loop pops until none is left and stores them top first.
    // Without an application object nothing is lifted, and the destructor then has nothing to put
    // back.
    NormalPointer()
    {
        if (!qApp)
            return;
        while (const QCursor *c = QApplication::overrideCursor()) {
            lifted_.push_back(*c);
            QApplication::restoreOverrideCursor();
        }
    }
    ~NormalPointer()
    {
        // Pushes the cursors back bottom first, so the stack ends in its former order. For
        // example, if the stored cursors are [wait, busy] with wait on top, busy is pushed first
        // and wait ends on top again.
        for (auto it = lifted_.rbegin(); it != lifted_.rend(); ++it)
            QApplication::setOverrideCursor(*it);
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    std::vector<QCursor> lifted_;
};

// The host that every caller reaches: shows each dialog through the
// installed host with the normal pointer.
class NormalPointerHost : public DialogHost {
public:
    // The NormalPointer lives for the whole forwarded call, so the busy pointer returns only after
    // the user has answered.
    MsgAnswer message(QWidget *parent, const MessageRequest &request) override
    {
        const NormalPointer normal;
        return installedHost().message(parent, request);
    }
    QString inputBox(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText) override
    {
        const NormalPointer normal;
        return installedHost().inputBox(parent, prompt, title, defaultText);
    }
    std::optional<QString> askText(QWidget *parent, const QString &prompt, const QString &title,
                                   const QString &defaultText) override
    {
        const NormalPointer normal;
        return installedHost().askText(parent, prompt, title, defaultText);
    }
    QString openFile(QWidget *parent, const QString &title, const QString &filter, const QString &initialPath) override
    {
        const NormalPointer normal;
        return installedHost().openFile(parent, title, filter, initialPath);
    }
    QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &initialPath,
                     bool askOverwrite) override
    {
        const NormalPointer normal;
        return installedHost().saveFile(parent, title, filter, initialPath, askOverwrite);
    }
    QString chooseFolder(QWidget *parent, const QString &title, const QString &initialPath) override
    {
        const NormalPointer normal;
        return installedHost().chooseFolder(parent, title, initialPath);
    }
    QColor chooseColor(QWidget *parent, const QColor &initial) override
    {
        const NormalPointer normal;
        return installedHost().chooseColor(parent, initial);
    }
    bool setUpPrinter(QWidget *parent, QPrinter &printer, bool pageRange) override
    {
        const NormalPointer normal;
        return installedHost().setUpPrinter(parent, printer, pageRange);
    }
};
}

// Callers always get this wrapper, never the installed host itself, so the pointer handling
// applies whichever host is installed.
DialogHost &dialogs()
{
    static NormalPointerHost host;
    return host;
}

// Replacing the slot destroys the previous host. A nullptr leaves the slot empty, and the next
// dialog creates a new QtDialogHost.
void setDialogHost(std::unique_ptr<DialogHost> host)
{
    hostSlot() = std::move(host);
}

MsgAnswer showMessage(QWidget *parent, const QString &text, MsgIcon icon, MsgButtons buttons, const QString &title,
                      int defaultButton)
{
    MessageRequest r;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    // An empty title falls back to the application name before it is cut to one line.
    r.title = oneLineTitle(title.isEmpty() ? applicationTitle() : title);
    r.defaultButton = defaultButton;
    return dialogs().message(parent, r);
}

QString normaliseLineBreaks(const QString &text)
{
    QString t = text;
    // CR LF must be replaced before a lone CR; in the other order "\r\n" would become two breaks.
    // For example, "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString oneLineTitle(const QString &title)
{
    // Keeps only the text before the first CR or LF, so "Name\nmore" gives "Name". A tab or
    // another control character left in it becomes a blank.
    QString line = title.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    for (QChar &c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    // Cutting keeps the length at exactly the limit. For example, a 150-character title becomes 97
    // characters plus "...", which is 100.
    if (line.size() > MaxTitleLength)
        line = line.left(MaxTitleLength - 3) + QStringLiteral("...");
    return line;
}

// Reads the filter as description and pattern pairs; a last piece without a partner is dropped.
// For example, "Playlists (*.m3u)|*.m3u|All files|*.*" gives "Playlists (*.m3u);;All files (*.*)".
QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // A description that already names its patterns in brackets at its end
    // ("Playlists (*.m3u)") shows them once, in the dialog's own form.
    static const QRegularExpression namedPatterns(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)\\s*$"));
    static const QRegularExpression separators(QStringLiteral("[,; ]+"));
    auto patternSet = [](const QString &list) {
        // Pattern lists are compared lowercased, sorted and without duplicates, so "*.M3U, *.m3u"
        // counts as the same list as "*.m3u". A description whose brackets name other patterns is
        // kept whole.
        QStringList set = list.toLower().split(separators, Qt::SkipEmptyParts);
        set.sort();
        set.removeDuplicates();
        return set;
    };
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString pats = parts[i + 1];
        pats.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QRegularExpressionMatch named = namedPatterns.match(description);
        if (named.hasMatch() && patternSet(named.captured(2)) == patternSet(pats))
            description = named.captured(1);
        out << QStringLiteral("%1 (%2)").arg(description, pats);
    }
    // A filter without any '|' yields no pair and is passed through unchanged, for example
    // "*.txt".
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(QLatin1String(";;"));
}

MsgAnswer QtDialogHost::message(QWidget *parent, const MessageRequest &r)
{
    QMessageBox box(parent);
    box.setWindowTitle(oneLineTitle(r.title.isEmpty() ? applicationTitle() : r.title));
    box.setText(normaliseLineBreaks(r.text));
    switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    const auto all = answersOf(r.buttons);
    QMessageBox::StandardButtons buttons;
    for (MsgAnswer a : all)
        buttons |= standardOf(a);
    box.setStandardButtons(buttons);
    box.setDefaultButton(standardOf(defaultAnswer(r)));
    // exec returns the standard button that was pressed.
    const int result = box.exec();
    for (MsgAnswer a : all)
        if (result == standardOf(a))
            return a;
    // closed with Escape or the window's close button
    return all.size() == 1
               ? all.front()
               : (std::find(all.begin(), all.end(), MsgAnswer::Cancel) != all.end() ? MsgAnswer::Cancel : all.back());
}

QString QtDialogHost::inputBox(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString t = QInputDialog::getText(parent, oneLineTitle(title.isEmpty() ? applicationTitle() : title),
                                            normaliseLineBreaks(prompt), QLineEdit::Normal, defaultText, &ok);
    // The ok flag is false on Cancel, which gives an empty string; an empty answer and Cancel
    // therefore look the same here.
    return ok ? t : QString();
}

std::optional<QString> DialogHost::askText(QWidget *parent, const QString &prompt, const QString &title,
                                           const QString &defaultText)
{
    // Wraps inputBox's string, so this default always has a value and never reports Cancel.
    return inputBox(parent, prompt, title, defaultText);
}

std::optional<QString> QtDialogHost::askText(QWidget *parent, const QString &prompt, const QString &title,
                                             const QString &defaultText)
{
    bool ok = false;
    const QString t = QInputDialog::getText(parent, title.isEmpty() ? applicationTitle() : title,
                                            normaliseLineBreaks(prompt), QLineEdit::Normal, defaultText, &ok);
    // Reads the ok flag, so Cancel gives no value while an accepted empty answer gives an empty
    // string.
    if (!ok)
        return std::nullopt;
    return t;
}

QString QtDialogHost::openFile(QWidget *parent, const QString &title, const QString &filter, const QString &initialPath)
{
    return QFileDialog::getOpenFileName(parent, title, initialPath, toQtFilter(filter));
}

QString QtDialogHost::saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &initialPath,
                               bool askOverwrite)
{
    // With askOverwrite false the dialog gets DontConfirmOverwrite and returns an existing file's
    // name without asking.
    return QFileDialog::getSaveFileName(parent, title, initialPath, toQtFilter(filter), nullptr,
                                        askOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

QString QtDialogHost::chooseFolder(QWidget *parent, const QString &title, const QString &initialPath)
{
    return QFileDialog::getExistingDirectory(parent, title, initialPath);
}

QColor QtDialogHost::chooseColor(QWidget *parent, const QColor &initial)
{
    return QColorDialog::getColor(initial, parent);
}

bool QtDialogHost::setUpPrinter(QWidget *parent, QPrinter &printer, bool pageRange)
{
    QPrintDialog dlg(&printer, parent);
    // Sets whether the print dialog offers a choice of pages.
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
    return dlg.exec() == QDialog::Accepted;
}

MsgAnswer defaultAnswer(const MessageRequest &r)
{
    const auto all = answersOf(r.buttons);
    // A negative index, or one past the last button, falls back to the first button. For example,
    // defaultButton 2 with YesNo gives Yes.
    const int i = (r.defaultButton >= 0 && r.defaultButton < static_cast<int>(all.size())) ? r.defaultButton : 0;
    return all[static_cast<size_t>(i)];
}

} // namespace lv
