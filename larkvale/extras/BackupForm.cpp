/*
 * A two-tab dialog that makes and restores backup archives of the database. The backup page checks
 * the typed name, asks before replacing an existing archive and starts a BackupJob that writes a
 * hidden ".part" file beside the archive; when the job finishes, that file is renamed over the
 * archive. The restore page lists a chosen archive in a sortable tree with totals and its refusal,
 * if any. Restoring copies the archive into a private folder, asks, checks that the copy still
 * matches and hands it to a restore job. job_, restorePrepared_ and cursorBusy_ are shared between
 * the slots, closeEvent and the destructor, which waits for a job that is still running.
 */
#include "larkvale/extras/BackupForm.h"

#include "database/ProgramFolder.h"
#include "larkvale/extras/BackupFiles.h"
#include "larkvale/extras/BackupJob.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace lv {

namespace {
// Used in pairs to put a blank line between the language file's message and the refusal in
// showRefusal.
const QString CR = QStringLiteral("\r");

// A tree item that sorts its size columns by number.
class EntryItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Without this, the size columns would compare their texts, and "10" would sort before "9".
    // Dates sort by the seconds kept in Qt::UserRole, and entries with no valid date store 0, so
    // they come first. Columns 2–4 compare the doubles stored beside their text. Columns 0 and 5
    // keep the base class's text order.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item outside a tree falls back to column 0 and so to the text comparison.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1)
            return data(1, Qt::UserRole).toLongLong() < other.data(1, Qt::UserRole).toLongLong();
        if (column == 2 || column == 3 || column == 4)
            return data(column, Qt::UserRole).toDouble() < other.data(column, Qt::UserRole).toDouble();
        return QTreeWidgetItem::operator<(other);
    }
};
} // namespace

// Builds both pages, the wait frame and the buttons, takes their texts from the language file,
// then fixes the size and centres the window. Tab 0 is the backup page and tab 1 the restore page,
// and onTabChanged and onOKClicked rely on these indexes.
BackupForm::BackupForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupForm"));
    // When a close is accepted, the form is deleted and the destructor runs; a refused close keeps
    // it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    for (int i = 0; i < 2; ++i) {
        picOptions[i] = new QWidget;
        picOptions[i]->setObjectName(QStringLiteral("picOptions_%1").arg(i));
    }
    tbsOptions->addTab(picOptions[0], QString());
    tbsOptions->addTab(picOptions[1], QString());

    // Backup page.
    auto *backupLayout = new QVBoxLayout(picOptions[0]);
    auto *nameRow = new QHBoxLayout;
    Label1 = new QLabel(picOptions[0]);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(picOptions[0]);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Write a filename for the backup file"));
    nameRow->addWidget(Label1);
    nameRow->addWidget(Text1, 1);
    backupLayout->addLayout(nameRow);
    fraSample1 = new QGroupBox(picOptions[0]);
    fraSample1->setObjectName(QStringLiteral("fraSample1"));
    auto *checks = new QVBoxLayout(fraSample1);
    // Indexed like BackupSettings. Entry 0 is null because the database box gets no tooltip.
    static const char *tips[] = {
        nullptr, "Include the lyrics of the songs in the backup file",
        "Include the multimedia files (pictures, sounds and videos) in the backup file. This contains only files "
        "stored in the directory of the country.",
        "Include all flag icons and contest logos in the backup file"};
    for (int i = 0; i < 4; ++i) {
        BackupSettings[i] = new QCheckBox(fraSample1);
        BackupSettings[i]->setObjectName(QStringLiteral("BackupSettings_%1").arg(i));
        if (tips[i])
            BackupSettings[i]->setToolTip(QString::fromLatin1(tips[i]));
        checks->addWidget(BackupSettings[i]);
    }
    // The database box is always checked and cannot be changed. backup() never reads it, since
    // BackupChoice has no field for it.
    BackupSettings[0]->setChecked(true);
    BackupSettings[0]->setEnabled(false);
    backupLayout->addWidget(fraSample1);
    backupLayout->addStretch(1);

    // Restore page.
    auto *restoreLayout = new QVBoxLayout(picOptions[1]);
    auto *fileRow = new QHBoxLayout;
    Label2 = new QLabel(picOptions[1]);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(picOptions[1]);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setToolTip(Text1->toolTip());
    Command1 = new QPushButton(picOptions[1]);
    Command1->setObjectName(QStringLiteral("Command1"));
    fileRow->addWidget(Label2);
    fileRow->addWidget(Text2, 1);
    fileRow->addWidget(Command1);
    restoreLayout->addLayout(fileRow);
    fraSample2 = new QGroupBox(picOptions[1]);
    fraSample2->setObjectName(QStringLiteral("fraSample2"));
    auto *info = new QVBoxLayout(fraSample2);
    ListView1 = new QTreeWidget(fraSample2);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The six columns must keep this order: EntryItem sorts columns 1–4 by number and listArchive
    // fills them by these indexes.
    ListView1->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Date"), QStringLiteral("Compressed Size"),
                                QStringLiteral("Uncompressed Size"), QStringLiteral("Compression ratio"),
                                QStringLiteral("Compression Method")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSortingEnabled(true);
    // A sort column of -1 means no column is sorted, so rows stay in the order they are added
    // until a header is clicked.
    ListView1->sortByColumn(-1, Qt::AscendingOrder);
    ListView1->setUniformRowHeights(true);
    ListView1->header()->setSectionResizeMode(QHeaderView::Interactive);
    ListView1->setColumnWidth(0, 200);
    // Stays hidden until listArchive has filled it from a readable archive.
    ListView1->hide();
    info->addWidget(ListView1, 1);
    for (QLabel **l : {&Label3, &Label4, &Label5, &Label6}) {
        *l = new QLabel(fraSample2);
        info->addWidget(*l);
    }
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6->setObjectName(QStringLiteral("Label6"));
    restoreLayout->addWidget(fraSample2, 1);

    // Wait frame, light text on a dark ground.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Frame1->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #202840; } QLabel { color: #f0f0f0; }"));
    auto *wait = new QVBoxLayout(Frame1);
    auto *waitTitle = new QLabel(Frame1);
    waitTitle->setObjectName(QStringLiteral("Frame1Caption"));
    QFont bold = waitTitle->font();
    bold.setBold(true);
    waitTitle->setFont(bold);
    Label8 = new QLabel(Frame1);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label7 = new QLabel(Frame1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    wait->addWidget(waitTitle);
    wait->addWidget(Label8);
    wait->addWidget(Label7);
    // Shown only while a job runs. Label7 carries the current step or the file being taken.
    Frame1->hide();

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(tbsOptions, 1);
    main->addWidget(Frame1);
    main->addLayout(buttons);

    // Texts of the language file.
    const LanguageTexts lang;
    setWindowTitle(lang.text("BackupForm", "Title"));
    tbsOptions->setTabText(0, lang.text("BackupForm", "BackupCard"));
    tbsOptions->setTabText(1, lang.text("BackupForm", "RestoreCard"));
    Label1->setText(lang.text("BackupForm", "Filename") + QLatin1Char(':'));
    Label2->setText(Label1->text());
    fraSample1->setTitle(lang.text("BackupForm", "Include"));
    BackupSettings[0]->setText(lang.text("BackupForm", "IncludeDatabase"));
    BackupSettings[1]->setText(lang.text("BackupForm", "IncludeLyrics"));
    BackupSettings[2]->setText(lang.text("BackupForm", "IncludeMultimedia"));
    BackupSettings[3]->setText(lang.text("BackupForm", "IncludeFlags"));
    Command1->setText(lang.text("Common", "Browse"));
    fraSample2->setTitle(lang.text("BackupForm", "BackupInfo"));
    Label3->setText(lang.text("BackupForm", "NoFiles") + QLatin1Char(':'));
    Label4->setText(lang.text("BackupForm", "NoFolders") + QLatin1Char(':'));
    Label5->setText(lang.text("BackupForm", "NoItems") + QLatin1Char(':'));
    Label6->setText(lang.text("BackupForm", "Uncompressed") + QLatin1Char(':'));
    waitTitle->setText(lang.text("Common", "Wait") + QStringLiteral("..."));
    Label8->setText(lang.text("Common", "Proceeding"));
    cmdCancel->setText(lang.text("Common", "Cancel"));
    // The format contains no "/", "\" or ":", so the default name passes isValidBackupName. The
    // format also has a blank before "-yyyy".
    Text1->setText(QStringLiteral("Larkvale Backup at ") +
                   QDate::currentDate().toString(QStringLiteral("dd-MM -yyyy")));

    connect(tbsOptions, &QTabWidget::currentChanged, this, &BackupForm::onTabChanged);
    connect(cmdOK, &QPushButton::clicked, this, &BackupForm::onOKClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &BackupForm::close);
    connect(Command1, &QPushButton::clicked, this, &BackupForm::onBrowseClicked);

    // twips turns the size into pixels, and setFixedSize stops the user from resizing the dialog.
    resize(twips(8400), twips(6600));
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // currentChanged fired for the first tab before the connection was made. This call sets the OK
    // text and enables only the backup page.
    onTabChanged(0);
}

// A form can be destroyed with a job still alive, for example when its parent is deleted, even
// though closeEvent refuses a close then. The job is disconnected first so that finished cannot
// reach slots of a dying form, and it is then waited for. A restore copy that was never handed to
// a job is discarded, and an override cursor that was pushed is popped.
BackupForm::~BackupForm()
{
    if (job_) {
        job_->disconnect(this);
        job_->wait();
    }
    if (restorePrepared_)
        discardRestore();
    if (cursorBusy_)
        QApplication::restoreOverrideCursor();
    unlockMainWindow();
}

// Returns the one existing form or makes it with the lockable main window as parent. The tab is
// switched only when no job is running, so a running job's page stays in front.
BackupForm *BackupForm::open(int tab)
{
    BackupForm *form = singleWindowOrMake<BackupForm>([] { return new BackupForm(lockableMainWindow()); });
    if (!form->jobRunning())
        form->tbsOptions->setCurrentIndex(tab);
    bringToFront(form);
    return form;
}

BackupForm *BackupForm::loaded()
{
    return singleWindow<BackupForm>();
}

// Only the current page accepts input, so the OK button's action always matches the page that can
// be edited.
void BackupForm::onTabChanged(int tab)
{
    cmdOK->setText(tab == 0 ? QStringLiteral("Backup") : QStringLiteral("Restore"));
    picOptions[tab]->setEnabled(true);
    picOptions[1 - tab]->setEnabled(false);
}

// Ctrl+Tab moves to the next page, wrapping from 1 back to 0. It is ignored while a job runs,
// because setBusy disables the tab widget.
void BackupForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier) && tbsOptions->isEnabled()) {
        tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count());
        return;
    }
    QDialog::keyPressEvent(event);
}

void BackupForm::onOKClicked()
{
    if (tbsOptions->currentIndex() == 0)
        backup();
    else
        restore();
}

// Qt stacks override cursors. cursorBusy_ makes sure the wait cursor is pushed once and popped
// once, however often setBusy is called with the same value.
void BackupForm::setBusy(bool busy)
{
    tbsOptions->setEnabled(!busy);
    cmdOK->setEnabled(!busy);
    cmdCancel->setEnabled(!busy);
    if (busy && !cursorBusy_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorBusy_ = true;
    } else if (!busy && cursorBusy_) {
        QApplication::restoreOverrideCursor();
        cursorBusy_ = false;
    }
}

// Starts a backup. A trailing ".zip" in any case is removed and the field is updated: "Mine.ZIP"
// becomes "Mine", and the archive is then "Mine.zip" in the backups folder.
void BackupForm::backup()
{
    QString name = Text1->text();
    if (name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        name.chop(4);
        Text1->setText(name);
    }
    if (!isValidBackupName(name)) {
        showMessage(this,
                    QStringLiteral("\"%1\" cannot be the name of a backup file. Write one plain file name, without "
                                   "\\, / or :.")
                        .arg(name),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        Text1->setFocus();
        return;
    }
    const QString folder = backupsFolderPath();
    archivePath_ = folder + QLatin1Char('/') + name + QStringLiteral(".zip");
    // The window is disabled while the question is open. A "No" answer, or a folder with that
    // name, stops here.
    if (QFileInfo::exists(archivePath_)) {
        setEnabled(false);
        const MsgAnswer answer =
            showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("BackupExists")),
                        MsgIcon::Critical, MsgButtons::YesNo, QStringLiteral("File Exists"));
        setEnabled(true);
        if (answer != MsgAnswer::Yes || QFileInfo(archivePath_).isDir()) {
            Text1->setFocus();
            return;
        }
        // The old archive is replaced only once the new one is complete.
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        showMessage(this,
                    LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoCreateDir")) + QLatin1Char(' ') +
                        QDir::toNativeSeparators(folder) + QLatin1Char('!'),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        return;
    }

    setBusy(true);
    Frame1->show();
    Label7->setText(LookupLanguageText(QStringLiteral("BackupForm"), QStringLiteral("Backup")).toUpper() +
                    QStringLiteral("..."));
    BackupChoice choice;
    choice.lyrics = BackupSettings[1]->isChecked();
    choice.multimedia = BackupSettings[2]->isChecked();
    choice.flags = BackupSettings[3]->isChecked();
    // Written under a name of its own beside the archive, which takes the
    // archive's name only when it is complete. The listing and the zipping
    // run on a worker; the window shows the file being taken a few times a
    // second.
    partialPath_ = folder + QStringLiteral("/.") + name + QStringLiteral(".zip.part");
    // The job is a child of the form. Its copying signal may arrive many times, and each arrival
    // only replaces Label7's text.
    job_ = BackupJob::backup(choice, partialPath_, this);
    connect(job_, &BackupJob::copying, this,
            [this](const QString &path) { Label7->setText(QDir::toNativeSeparators(path)); });
    connect(job_, &BackupJob::zipping, this, [this] {
        Label7->setText(LookupLanguageText(QStringLiteral("BackupForm"), QStringLiteral("Backup")).toUpper() +
                        QStringLiteral("..."));
    });
    connect(job_, &BackupJob::finished, this, &BackupForm::onBackupFinished);
}

// Reads the outcome before the job is scheduled for deletion. job_ is then cleared so that
// closeEvent lets the window close again.
void BackupForm::onBackupFinished()
{
    const BackupOutcome outcome = job_->outcome();
    job_->deleteLater();
    job_ = nullptr;
    const StageResult &staged = outcome.staged;
    // A staging error names its subject: a country for NoCreateDir, a file path for NoCopyFile,
    // and nothing for NoCreateTemp.
    if (staged.error != StageError::None) {
        // The normal cursor comes back before the error box is shown.
        setBusy(false);
        QString message;
        if (staged.error == StageError::NoCreateTemp)
            message = LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoCreateTemp"));
        else if (staged.error == StageError::NoCreateDir)
            message = LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoCreateDir")) + QLatin1Char(' ') +
                      staged.subject + QLatin1Char('!');
        else
            message = LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoCopyFile")) + QLatin1Char(' ') +
                      QDir::toNativeSeparators(staged.subject) + QLatin1Char('!');
        showMessage(this, message, MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        Frame1->hide();
        Text1->setFocus();
        emit jobEnded(false);
        return;
    }
    bool ok = outcome.zip.ok;
    QString error = outcome.zip.message;
    if (ok) {
        // The error_code overload reports a failure through ec instead of throwing.
        std::error_code ec;
        // std::filesystem::rename replaces an existing file at the target, so a confirmed old
        // archive is swapped for the new one in one step. encodeName gives the local file-system
        // encoding of each path.
        std::filesystem::rename(QFile::encodeName(partialPath_).toStdString(),
                                QFile::encodeName(archivePath_).toStdString(), ec);
        if (ec) {
            ok = false;
            error = LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoDeleteOld"));
        }
    }
    setBusy(false);
    if (!ok) {
        // Whether the zip or the rename failed, the partial file is deleted and the old archive,
        // if any, stays as it was.
        QFile::remove(partialPath_);
        showMessage(this, error, MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        Frame1->hide();
        emit jobEnded(false);
        return;
    }
    showMessage(this,
                LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("BackupDone")) + QLatin1Char(' ') +
                    QDir::toNativeSeparators(archivePath_),
                MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Done"));
    emit jobEnded(true);
    // A successful job closes the form, which deletes it through WA_DeleteOnClose.
    close();
}

// The totals are reset before the dialog opens, even if it is then cancelled. The backups folder
// is made so that the dialog can start in it.
void BackupForm::onBrowseClicked()
{
    Label3->setText(QStringLiteral("Total number of files: 0"));
    Label4->setText(QStringLiteral("Total number of folders: 0"));
    Label5->setText(QStringLiteral("Total number of items: 0"));
    Label6->setText(QStringLiteral("Total uncompressed size: 0"));
    QDir().mkpath(backupsFolderPath());
    const QString chosen = dialogs().openFile(
        this, QString(), QStringLiteral("Larkvale Backups (*.zip)|*.zip|All Files (*.*)|*.*"), backupsFolderPath());
    if (chosen.isEmpty())
        return;
    Text2->setText(chosen);
    listArchive(chosen);
}

// Fills the tree from the archive's central listing. The listing's codes 1, 2 and 3 pick the
// "cannot open", "too small" and "not a zip" messages.
void BackupForm::listArchive(const QString &path)
{
    ListView1->hide();
    ListView1->clear();
    ZipResult listing;
    const int code = listBackupArchive(path, &listing);
    if (code != 0) {
        const char *key = code == 1 ? "NoOpenBackupp" : code == 2 ? "BackupSmall" : "InvalidBackup";
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QString::fromLatin1(key)), MsgIcon::Critical,
                    MsgButtons::Ok);
        return;
    }
    qint64 total = 0;
    int files = 0, folders = 0;
    QList<QTreeWidgetItem *> rows;
    rows.reserve(listing.entries.size());
    for (const ZipEntry &e : listing.entries) {
        auto *item = new EntryItem;
        // A "+ " before the name marks an encrypted entry.
        item->setText(0, (e.encrypted ? QStringLiteral("+ ") : QString()) + e.name);
        const QDateTime when = e.modified.toLocalTime();
        item->setText(1, when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy  hh:mm")) : QString());
        item->setData(1, Qt::UserRole, when.isValid() ? when.toSecsSinceEpoch() : 0);
        item->setText(2, QString::number(e.compressedSize));
        item->setData(2, Qt::UserRole, double(e.compressedSize));
        item->setText(3, QString::number(e.size));
        item->setData(3, Qt::UserRole, double(e.size));
        // This is the space saved as a percentage. For 1000 bytes stored in 250, the ratio is 100
        // × (1 − 0.25) = 75. For 1000 bytes stored in 1100 it is −10, which is shown as "0%" but
        // kept as −10 for sorting. An empty entry gets 0.
        const double ratio = e.size > 0 ? 100.0 * (1.0 - double(e.compressedSize) / double(e.size)) : 0.0;
        item->setText(4, QStringLiteral("%1%").arg(qRound(qMax(ratio, 0.0))));
        item->setData(4, Qt::UserRole, ratio);
        item->setText(5, compressionMethodName(e));
        for (int c = 2; c <= 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(item);
        // Folders and files are counted by the entry's own flag, and total adds up the
        // uncompressed sizes of every entry.
        e.isFolder ? ++folders : ++files;
        total += e.size;
    }
    // The rows come in archive order; a click on a column header sorts them.
    ListView1->setSortingEnabled(false);
    ListView1->addTopLevelItems(rows);
    ListView1->header()->setSortIndicator(-1, Qt::AscendingOrder);
    ListView1->setSortingEnabled(true);
    ListView1->header()->resizeSections(QHeaderView::ResizeToContents);
    Label3->setText(QStringLiteral("Total number of files: %1").arg(files));
    Label4->setText(QStringLiteral("Total number of folders: %1").arg(folders));
    Label5->setText(QStringLiteral("Total number of items: %1").arg(listing.entries.size()));
    Label6->setText(QStringLiteral("Total uncompressed size: ") + groupedByteCount(total) + QStringLiteral(" bytes"));
    ListView1->show();

    // The refusal is judged after the listing is shown, so a refused archive can still be looked
    // at. restore() judges again on its own copy.
    const QString refusal = backupArchiveRefusal(path);
    if (!refusal.isEmpty())
        showRefusal(path, refusal);
}

// Puts the language file's "invalid backup" text above a sentence naming the archive and the
// reason.
void BackupForm::showRefusal(const QString &path, const QString &refusal)
{
    showMessage(this,
                LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("InvalidBackup")) + CR + CR +
                    QStringLiteral("The archive %1 was refused: %2.").arg(QDir::toNativeSeparators(path), refusal),
                MsgIcon::Critical, MsgButtons::Ok);
}

// Checks that the typed path is an existing file. The names of a folder, or of a file that has
// gone, both get the NoBackup message.
void BackupForm::restore()
{
    const QString path = Text2->text();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoBackup")), MsgIcon::Critical,
                    MsgButtons::Ok, QStringLiteral("Error"));
        return;
    }
    // The archive is copied into the restore's private folder and only that
    // copy is judged and extracted: the file may have changed since it was
    // listed, its name may have been typed by hand, and it may change while
    // the question below is open.
    RestoreSource source;
    const QString refusal = prepareRestore(path, &source);
    if (!refusal.isEmpty()) {
        showRefusal(path, refusal);
        return;
    }
    // From here until the job starts, the form owns the private copy. If the form is destroyed
    // while the question is open, the destructor discards that copy.
    restorePrepared_ = true;
    const MsgAnswer answer =
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("OverwriteBackup")),
                    MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Overwrite files?"));
    // After "Yes", the private copy is checked against the archive again. A change found now stops
    // the restore with its own message, and a "No" discards the copy without a message.
    if (answer != MsgAnswer::Yes || !restoreSourceUnchanged(source)) {
        discardRestore();
        restorePrepared_ = false;
        if (answer == MsgAnswer::Yes)
            showMessage(this,
                        QStringLiteral("The backup file %1 changed after it was checked. Nothing was restored: "
                                       "choose the file again to restore it.")
                            .arg(QDir::toNativeSeparators(path)),
                        MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        return;
    }
    restorePrepared_ = false; // from here the job owns the private folder
    Label7->setText(LookupLanguageText(QStringLiteral("BackupForm"), QStringLiteral("Restore")).toUpper() +
                    QStringLiteral("..."));
    Frame1->show();
    setBusy(true);
    job_ = BackupJob::restore(source, this);
    connect(job_, &BackupJob::finished, this, &BackupForm::onRestoreFinished);
}

void BackupForm::onRestoreFinished()
{
    // The result is copied before the job is scheduled for deletion.
    const ZipResult result = job_->outcome().zip;
    job_->deleteLater();
    job_ = nullptr;
    setBusy(false);
    if (!result.ok) {
        showMessage(this, result.message, MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        Frame1->hide();
        emit jobEnded(false);
        return;
    }
    // Every open window shows the restored data; a window with unsaved
    // changes keeps them, and its save is refused when its entry changed.
    WindowRegistry::AnnounceDatabaseChange(QString(), 0);
    WindowRegistry::runCommand(RegistryCommand::ReloadDatabaseLists);
    showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("RestoreDone")),
                MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Done"));
    emit jobEnded(true);
    close();
}

void BackupForm::closeEvent(QCloseEvent *event)
{
    // A running job is never left behind half done.
    if (job_) {
        event->ignore();
        return;
    }
    // A closed window is not shown again: the next opening makes a new one.
    forgetSingleWindow(this);
    // The main window is unlocked as soon as the close is accepted, before the form is deleted.
    unlockMainWindow();
    event->accept();
}

// QDialog::reject would only hide the window without going through closeEvent. Routing Escape
// through close() keeps the running-job check and the single-window bookkeeping.
void BackupForm::reject()
{
    close();
}

} // namespace lv
