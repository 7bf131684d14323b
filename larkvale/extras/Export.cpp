/*
 * Export window that gathers the user's choices and writes them as a text file or an HTML page.
 * The constructor builds and connects the widgets, load fills them with language texts, country
 * names and host years and sets the defaults, and showWindow keeps a single instance that is
 * loaded once when made. OK checks the destination, adds the extension, asks before overwriting,
 * then writeExport copies the selections into an ExportRequest for buildTextExport or
 * writeHtmlExportFiles. Closing by any route unlocks the main window.
 */
#include "larkvale/extras/Export.h"

#include "database/CountryList.h"
#include "database/Hosts.h"
#include "database/ProgramFolder.h"
#include "database/Records.h"
#include "database/SafeReplace.h"
#include "larkvale/extras/ExportWriter.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace lv {
namespace {

// Indexed like the Demiliter buttons. "T" and "S" are codes the writer turns into 14-column print
// zones and fixed-width columns; the other entries are written between fields as they are.
const char *const DelimiterCodes[] = {";", ",", "T", " ", "S"};
// Indexed like the Qualifier buttons; the empty entry writes each field without quotes.
const char *const QualifierTexts[] = {"\"", "'", ""};

// Fills a group box with N radio buttons named `<optionName>_0` up to `<optionName>_<N-1>`, stored
// into `options` by index, stacked vertically or in one row.
template <size_t N>
QGroupBox *optionFrame(QWidget *parent, const char *frameName, const char *optionName,
                       std::array<QRadioButton *, N> &options, bool vertical = true)
{
    auto *frame = placedControl<QGroupBox>(parent, frameName);
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(frame))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(frame));
    for (size_t i = 0; i < N; ++i) {
        options[i] =
            placedControl<QRadioButton>(frame, QStringLiteral("%1_%2").arg(QString::fromLatin1(optionName)).arg(i));
        layout->addWidget(options[i]);
    }
    return frame;
}

// Writes the bytes in one piece: the file appears only complete.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // `error` is written only on failure; on success it keeps whatever the caller put there.
    const FileResult written = replaceFile(path, bytes);
    if (!written)
        *error = written.message;
    return bool(written);
}

bool endsWithIgnoringCase(const QString &text, const QString &end)
{
    return text.endsWith(end, Qt::CaseInsensitive);
}

} // namespace

Export::Export(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Export"));
    // Each close destroys the window, so showWindow builds and loads a new one the next time.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Only indexes 1 and 3 are created here; 0 and 2 stay null and must not be used.
    for (int i : {1, 3}) {
        ExportOptions[i] = new QRadioButton(Frame1);
        ExportOptions[i]->setObjectName(QStringLiteral("ExportOptions_%1").arg(i));
    }
    Combo1 = placedControl<QListWidget>(Frame1, "Combo1");
    Combo2 = placedControl<QListWidget>(Frame1, "Combo2");
    for (QListWidget *list : {Combo1, Combo2}) {
        // A click toggles an item; several may be selected.
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setContextMenuPolicy(Qt::NoContextMenu);
        list->setMinimumSize(twips(2800), twips(2400));
    }
    // The finals and semi-finals buttons sit in one row under both lists.
    Options = optionFrame(Frame1, "Options", "OptionsSemi", OptionsSemi, false);
    auto *source = new QGridLayout(Frame1);
    source->addWidget(ExportOptions[1], 0, 0);
    source->addWidget(ExportOptions[3], 0, 1);
    source->addWidget(Combo1, 1, 0);
    source->addWidget(Combo2, 1, 1);
    source->addWidget(Options, 2, 0, 1, 2);

    Frame2 = optionFrame(this, "Frame2", "Demiliter", Demiliter);
    Frame3 = optionFrame(this, "Frame3", "Qualifier", Qualifier);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    vbMenu1 = new QMenu(this);
    vbMenu1->setObjectName(QStringLiteral("vbMenu1"));
    QAction *all1 = vbMenu1->addAction(QStringLiteral("Select All"));
    all1->setObjectName(QStringLiteral("vbAll1"));
    QAction *none1 = vbMenu1->addAction(QStringLiteral("Select None"));
    none1->setObjectName(QStringLiteral("vbNone1"));
    vbMenu2 = new QMenu(this);
    vbMenu2->setObjectName(QStringLiteral("vbMenu2"));
    QAction *all2 = vbMenu2->addAction(QStringLiteral("Select All"));
    all2->setObjectName(QStringLiteral("vbAll2"));
    QAction *none2 = vbMenu2->addAction(QStringLiteral("Select None"));
    none2->setObjectName(QStringLiteral("vbNone2"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Text1);
    layout->addWidget(Label2);
    auto *destination = new QHBoxLayout;
    destination->addWidget(Text2, 1);
    destination->addWidget(Command1);
    layout->addLayout(destination);
    layout->addWidget(Frame1);
    auto *textOptions = new QHBoxLayout;
    textOptions->addWidget(Frame2);
    textOptions->addWidget(Frame3);
    layout->addLayout(textOptions);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);

    // A click on either button rebuilds the year list and resets the title to match the chosen
    // round.
    for (int i = 0; i < 2; ++i)
        connect(OptionsSemi[i], &QRadioButton::clicked, this, [this, i] { onOptionsSemiClicked(i); });
    // Clicking an item also selects that list as the export source, so OK reads the list the user
    // last worked in.
    connect(Combo1, &QListWidget::itemClicked, this, [this] { ExportOptions[1]->setChecked(true); });
    connect(Combo2, &QListWidget::itemClicked, this, [this] { ExportOptions[3]->setChecked(true); });
    // Right-button presses reach the lists' viewports, not the lists, so the filter is installed
    // there; together with NoContextMenu, the Select All and Select None menus are the only
    // context menus.
    Combo1->viewport()->installEventFilter(this);
    Combo2->viewport()->installEventFilter(this);
    connect(all1, &QAction::triggered, Combo1, &QListWidget::selectAll);
    connect(none1, &QAction::triggered, Combo1, &QListWidget::clearSelection);
    connect(all2, &QAction::triggered, Combo2, &QListWidget::selectAll);
    connect(none2, &QAction::triggered, Combo2, &QListWidget::clearSelection);
    connect(Command1, &QPushButton::clicked, this, &Export::onCommand1Clicked);
    connect(OKButton, &QPushButton::clicked, this, &Export::onOKButtonClicked);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
}

Export *Export::showWindow()
{
    // An existing window is reused as it is, keeping its choices and its text or HTML mode; load
    // runs only for a new one.
    Export *w = singleWindowOrMake<Export>([] {
        auto *made = new Export(lockableMainWindow());
        made->load();
        return made;
    });
    bringToFront(w);
    return w;
}

Export *Export::loaded()
{
    return singleWindow<Export>();
}

void Export::load()
{
    const LanguageTexts lang;
    Label1->setText(lang.text("ExportTo", "ReportTitle"));
    Label2->setText(lang.text("ExportTo", "Destination"));
    Command1->setText(lang.text("Common", "Browse"));
    Frame1->setTitle(lang.text("ExportTo", "WhatExport"));
    ExportOptions[1]->setText(lang.text("ExportTo", "Export2"));
    ExportOptions[3]->setText(lang.text("ExportTo", "Export4"));
    Options->setTitle(lang.text("New230", "ContestFrameName"));
    OptionsSemi[0]->setText(lang.text("New230", "SemiFinal"));
    OptionsSemi[1]->setText(lang.text("New230", "Final"));
    Frame2->setTitle(lang.text("ExportTo", "Demiliter"));
    Demiliter[0]->setText(lang.text("ExportTo", "Demiliter1") + QStringLiteral(" (;)"));
    Demiliter[1]->setText(lang.text("ExportTo", "Demiliter2") + QStringLiteral(" (,)"));
    Demiliter[2]->setText(lang.text("ExportTo", "Demiliter3"));
    Demiliter[3]->setText(lang.text("ExportTo", "Demiliter4"));
    Demiliter[4]->setText(lang.text("ExportTo", "Demiliter5"));
    Frame3->setTitle(lang.text("ExportTo", "Qualifier"));
    Qualifier[0]->setText(lang.text("ExportTo", "Qualifier1") + QStringLiteral(" (\"\")"));
    Qualifier[1]->setText(lang.text("ExportTo", "Qualifier2") + QStringLiteral(" (')"));
    Qualifier[2]->setText(lang.text("ExportTo", "Qualifier3"));

    // Selects finals by default, which also fills the year list with every host year and sets the
    // finals title.
    OptionsSemi[1]->setChecked(true);
    onOptionsSemiClicked(1);

    // The mode is fixed when the window loads; a later change of LV().ExportAsText does not reach
    // an open window.
    exportText_ = LV().ExportAsText;
    setWindowTitle(lang.text("ExportTo", "Title") + (exportText_ ? QStringLiteral(" TXT") : QStringLiteral(" HTML")));
    Text2->setText(ProgramFolder::file(exportText_ ? QStringLiteral("ExportMe.txt") : QStringLiteral("ExportMe.htm")));
    // Delimiter and qualifier apply only to text; the HTML page takes its layout from the style
    // sheet.
    Frame2->setVisible(exportText_);
    Frame3->setVisible(exportText_);

    Combo1->clear();
    Combo1->addItems(readCountryLines());
    Combo2->clear();
    for (const HostRecord &host : readHosts())
        Combo2->addItem(QString::number(host.year));

    // Default choices: export by country, delimiter index 2 (the "T" print zones), qualifier index
    // 2 (no qualifier).
    ExportOptions[1]->setChecked(true);
    Demiliter[2]->setChecked(true);
    Qualifier[2]->setChecked(true);

    // The size is computed once from the translated texts and then fixed; the window is centred on
    // the primary screen when there is one.
    adjustSize();
    setFixedSize(sizeHint());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Export::onOptionsSemiClicked(int index)
{
    // Rebuilding the list drops any year selection made before the switch.
    Combo2->clear();
    for (const HostRecord &host : readHosts())
        if (index == 1 || hasSemiFinal(host.year))
            Combo2->addItem(QString::number(host.year));
    // Overwrites any title the user typed with the default title of the chosen round.
    Text1->setText(index == 1 ? QStringLiteral("Larkvale: Finals Entries")
                              : QStringLiteral("Larkvale: SemiFinals Entries"));
}

bool Export::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // Any other watched object gets no menu and the event goes on to QDialog.
            QMenu *menu = watched == Combo1->viewport() ? vbMenu1 : watched == Combo2->viewport() ? vbMenu2 : nullptr;
            if (menu) {
                menu->popup(mouse->globalPosition().toPoint());
                // Consuming the press keeps the right click from toggling the item under the
                // pointer.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Export::onCommand1Clicked()
{
    // Filters use the "description|patterns" form, without a leading "All Files" entry.
    const QString filter = exportText_ ? QStringLiteral("Text Files (*.txt)|*.txt")
                                       : QStringLiteral("HTML Files (*.html,htm)|*.html;*.htm");
    // The dialog asks nothing about an existing file: OK does.
    const QString chosen = dialogs().saveFile(this, QString(), filter, Text2->text(), false);
    // A cancelled dialog returns an empty string and leaves the destination unchanged.
    if (!chosen.isEmpty())
        Text2->setText(chosen);
}

void Export::onOKButtonClicked()
{
    QString path = Text2->text();
    const QString noDest = LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoDest"));
    // A full path whose folders all exist; the file itself need not.
    const QFileInfo info(path);
    // A relative path, a path ending in '/', or one whose folder is missing is refused before any
    // extension is added.
    if (path.isEmpty() || info.isRelative() || path.endsWith(QLatin1Char('/')) || !info.dir().exists()) {
        showMessage(this, noDest, MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        return;
    }
    const bool byCountry = ExportOptions[1]->isChecked();
    // With nothing selected in the source list, OK does nothing and shows no message.
    if ((byCountry ? Combo1 : Combo2)->selectedItems().isEmpty())
        return;
    if (exportText_) {
        // The test has no dot: "report" becomes "report.txt", while "report.txt" and also
        // "reportTXT" are kept as they are.
        if (!endsWithIgnoringCase(path, QStringLiteral("TXT")))
            path += QStringLiteral(".txt");
    } else if (!endsWithIgnoringCase(path, QStringLiteral("HTM")) &&
               !endsWithIgnoringCase(path, QStringLiteral("HTML"))) {
        path += QStringLiteral(".htm");
    }
    // The destination field shows the final name, so a retry after an error starts from it.
    Text2->setText(path);
    // The extended name can still be a folder, for example an existing folder "out.txt".
    if (QFileInfo(path).isDir()) {
        showMessage(this, noDest, MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        return;
    }
    if (QFileInfo::exists(path) &&
        showMessage(
            this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("OverwriteFile")) + QStringLiteral("?"),
            MsgIcon::Question, MsgButtons::YesNo, QStringLiteral("Overwrite")) != MsgAnswer::Yes)
        return;
    // writeExport has already shown its error; the window stays open so the user can change the
    // path and try again.
    if (!writeExport(path))
        return;
    const MsgAnswer open =
        showMessage(this,
                    LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("FileDone")) + QStringLiteral("?"),
                    MsgIcon::Information, MsgButtons::YesNo, QStringLiteral("Done"));
    // Text opens in the text editor; HTML opens in the program associated with the file type, with
    // a message when there is none.
    if (open == MsgAnswer::Yes) {
        if (exportText_) {
            OpenInTextEditor(this, path);
        } else if (OpenWithAssociatedProgram(this, path) == OpenNoProgram) {
            showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("ProgramNotFound")),
                        MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Larkvale"));
        }
    }
    // Closing runs closeEvent, which unlocks the main window.
    close();
}

bool Export::writeExport(const QString &path)
{
    ExportRequest request;
    // Index 1 of OptionsSemi means finals.
    request.finals = OptionsSemi[1]->isChecked();
    request.byCountry = ExportOptions[1]->isChecked();
    // Both lists' selections are always collected; byCountry tells the writer which of them to
    // use.
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->item(i)->isSelected())
            request.countries << Combo1->item(i)->text();
    for (int i = 0; i < Combo2->count(); ++i)
        if (Combo2->item(i)->isSelected())
            request.years << Combo2->item(i)->text();
    request.title = Text1->text();
    // The delimiter and qualifier are taken by the index of the checked button from the parallel
    // tables above, even in HTML mode, where the page does not use them.
    for (int i = 0; i < 5; ++i)
        if (Demiliter[i]->isChecked())
            request.delimiter = QString::fromLatin1(DelimiterCodes[i]);
    for (int i = 0; i < 3; ++i)
        if (Qualifier[i]->isChecked())
            request.qualifier = QString::fromLatin1(QualifierTexts[i]);
    // The time and locale go into the "Created by" line at the end of the file.
    request.createdAt = QDateTime::currentDateTime();
    request.locale = QLocale::system();

    QString error;
    bool written = false;
    {
        // The wait cursor lasts only for the write; it is restored before any error message
        // appears.
        WaitCursor wait;
        if (exportText_) {
            written = writeWhole(path, buildTextExport(request), &error);
        } else {
            // Writes the page and, when needed, its style sheet; the result carries the message of
            // the first failure.
            const FileResult files = writeHtmlExportFiles(request, path);
            written = bool(files);
            if (!written)
                error = files.message;
        }
    }
    if (!written)
        showMessage(this, QStringLiteral("The export could not be written:\n%1").arg(error), MsgIcon::Critical,
                    MsgButtons::Ok, QStringLiteral("Error"));
    return written;
}

void Export::closeEvent(QCloseEvent *event)
{
    // Unlocks on a close by the title bar, Cancel or close(); done covers the Esc path, which
    // sends no close event.
    unlockMainWindow();
    QDialog::closeEvent(event);
}

void Export::done(int result)
{
    unlockMainWindow();
    QDialog::done(result);
}

} // namespace lv
