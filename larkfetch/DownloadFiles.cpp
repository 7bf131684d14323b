/*
 * Runs the wizard as a chain of asynchronous callbacks. ShowStage switches stages, and the list
 * fetch ends in onListFetched. Each chosen archive then passes through DownloadAnotherFile,
 * onDownloadFinished, UnzipFile, onArchiveListed and onArchiveExtracted (or refuseArchive), and
 * NextArchiveStep then starts the next archive or calls EndDownloading. Every path written on the
 * way goes into EraseList, with folders marked by a trailing slash, so that CancelAndErase can
 * undo the run from Back, Exit or the close box. The QPointer members hold the current list fetch,
 * download and zip job, and stopTransfers disconnects each before cancelling it. DownloadedCount
 * counts the archives that succeeded and also numbers the lvupdate and larktemp files, which
 * EndDownloading renames in order.
 */
#include "larkfetch/DownloadFiles.h"
#include "platform/Twips.h"

#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "database/SafeReplace.h"
#include "larkfetch/LFCredits.h"
#include "packages/PackageFormat.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

namespace lv {

namespace {
// A reason as the last sentence of a message body: capitalised, with a full stop.
QString reasonSentence(const QString &reason)
{
    // An empty or all-blank reason stays empty, so callers can test it and leave the extra
    // paragraph out; for example "timed out " becomes "Timed out.".
    QString out = reason.trimmed();
    if (out.isEmpty())
        return out;
    out[0] = out[0].toUpper();
    if (!out.endsWith(QLatin1Char('.')))
        out += QLatin1Char('.');
    return out;
}

// Message parts are joined with this break; texts that go into labels pass through
// normaliseLineBreaks before they are shown.
const QString CR = QStringLiteral("\r");

// A path or address as the labels show it: whole up to 40 characters, else
// "..." and its last 40.
QString shortened(const QString &text)
{
    // For example, a 50-character path becomes "..." followed by its last 40 characters, 43
    // characters in all; the start of the path is dropped and the file name kept.
    return text.size() <= 40 ? text : QStringLiteral("...") + text.right(40);
}

void setCaption(QLabel *label, const QString &text)
{
    // repaint() paints the label at once instead of waiting for the event loop, so the caption is
    // visible before the step that follows it starts.
    label->setText(normaliseLineBreaks(text));
    label->repaint();
}

// "#,##0.00" with the system's separators: the thousands are always grouped,
// also where the locale leaves grouping out by default.
QString kb(double value)
{
    // Works on a copy of the system locale, so the application-wide number options stay as they
    // were.
    QLocale locale = QLocale::system();
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // For example, 1234.5 gives "1,234.50" in an English locale.
    return locale.toString(value, 'f', 2);
}

// Removes a folder and everything in it, trying a few times when something
// still holds a file; true when it is gone.
bool removeFolder(const QString &path)
{
    // At most 10 attempts, each followed by a 100 ms sleep on failure, so a folder that stays
    // locked blocks the calling (GUI) thread for about one second before false is returned.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QDir(path).removeRecursively();
        if (!QFileInfo::exists(path))
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool moveReplacing(const QString &from, const QString &to)
{
    // A directory at the target is never replaced; the source is left where it was.
    if (QFileInfo(to).isDir())
        return false;
    // An existing file at the target is deleted first, because QFile::rename does not overwrite;
    // if that deletion fails, nothing is moved.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    // QDir::rename is tried when QFile::rename fails; the result is true only if one of the two
    // moved the file.
    return QFile::rename(from, to) || QDir().rename(from, to);
}
} // namespace

DownloadFiles::DownloadFiles(const QUrl &listAddress, QWidget *parent) : QDialog(parent), listAddress_(listAddress)
{
    setObjectName(QStringLiteral("DownloadFiles"));
    setWindowTitle(QStringLiteral("Larkfetch: Download Updates & Multimedia Packages"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // All sizes given to twips() are converted from the form's twip units to pixels; the dialog
    // cannot be resized.
    setFixedSize(twips(6150), twips(5235));

    auto *image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(0, 0, twips(1560), twips(4560));
    image1->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d3f8f, stop:1 #7fa7e8);"));

    // The three stage frames share this rectangle to the right of the gradient strip, and
    // ShowStage shows at most one of them at a time.
    const QRect page(twips(1560), 0, width() - twips(1560), twips(4560));
    for (int i = 0; i < 3; ++i) {
        vbStage[i] = new QFrame(this);
        vbStage[i]->setObjectName(QStringLiteral("vbStage_%1").arg(i));
        vbStage[i]->setFrameShape(QFrame::NoFrame);
        vbStage[i]->setGeometry(page);
        vbStage[i]->hide();
    }
    // Leaves an 8-pixel margin on each side of the page for the controls inside the frames.
    const int w = page.width() - 16;

    Label1 = new QLabel(vbStage[0]);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 12, w, page.height() - 20);

    Label2 = new QLabel(vbStage[1]);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 8, w, 34);
    AvailableDownloads = new QTreeWidget(vbStage[1]);
    AvailableDownloads->setObjectName(QStringLiteral("AvailableDownloads"));
    AvailableDownloads->setHeaderLabels(
        {QStringLiteral("Description"), QStringLiteral("URL"), QStringLiteral("Type"), QStringLiteral("FileSize")});
    AvailableDownloads->setRootIsDecorated(false);
    AvailableDownloads->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list stops above Label7 and the two selection buttons, which sit in the bottom 60 pixels
    // of the page.
    AvailableDownloads->setGeometry(8, 46, w, page.height() - 110);
    AvailableDownloads->setColumnWidth(0, 130);
    AvailableDownloads->setColumnWidth(1, 160);
    Label7 = new QLabel(QStringLiteral("Hold Ctrl to choose more than one"), vbStage[1]);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(8, page.height() - 60, w, 18);
    Command1 = new QPushButton(QStringLiteral("Select All"), vbStage[1]);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(8, page.height() - 38, 90, 26);
    Command2 = new QPushButton(QStringLiteral("Select None"), vbStage[1]);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(104, page.height() - 38, 90, 26);

    Label3 = new QLabel(QStringLiteral("Downloading"), vbStage[2]);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label3->setFont(bold);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setGeometry(8, 10, w, 26);
    Label4 = new QLabel(QStringLiteral("Now downloading"), vbStage[2]);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->setGeometry(8, 44, w, 60);
    DownProgress = new QProgressBar(vbStage[2]);
    DownProgress->setObjectName(QStringLiteral("DownProgress"));
    DownProgress->setGeometry(8, 110, w, 22);
    DownProgress->setTextVisible(false);
    Label6 = new QLabel(vbStage[2]);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6->setGeometry(8, 138, w, 40);
    Label5 = new QLabel(vbStage[2]);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Label5 covers the same area as DownProgress and Label6; EndDownloading hides those two
    // before it shows Label5.
    Label5->setGeometry(8, 110, w, page.height() - 116);

    auto *line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    line1->setGeometry(4, twips(4600), width() - 8, 2);

    const int by = height() - 34;
    vbHelp = new QPushButton(QStringLiteral("Credits"), this);
    vbHelp->setObjectName(QStringLiteral("vbHelp"));
    vbHelp->setGeometry(8, by, 72, 26);
    vbPrevious = new QPushButton(QStringLiteral("< Back"), this);
    vbPrevious->setObjectName(QStringLiteral("vbPrevious"));
    vbPrevious->setGeometry(width() - 248, by, 76, 26);
    // Back stays disabled on the welcome stage; onNextClicked enables it and onPreviousClicked
    // disables it again on return to stage 1.
    vbPrevious->setEnabled(false);
    vbNext = new QPushButton(QStringLiteral("Next >"), this);
    vbNext->setObjectName(QStringLiteral("vbNext"));
    vbNext->setGeometry(width() - 168, by, 76, 26);
    vbNext->setDefault(true);
    vbExit = new QPushButton(QStringLiteral("Exit"), this);
    vbExit->setObjectName(QStringLiteral("vbExit"));
    vbExit->setGeometry(width() - 84, by, 76, 26);

    // Not started here; DownloadAnotherFile starts it for each archive, and EndDownloading and
    // stopTransfers stop it.
    RefreshDownload = new QTimer(this);
    RefreshDownload->setObjectName(QStringLiteral("RefreshDownload"));

    connect(vbNext, &QPushButton::clicked, this, &DownloadFiles::onNextClicked);
    connect(vbPrevious, &QPushButton::clicked, this, &DownloadFiles::onPreviousClicked);
    connect(vbExit, &QPushButton::clicked, this, &DownloadFiles::onExitClicked);
    connect(vbHelp, &QPushButton::clicked, this, &DownloadFiles::onHelpClicked);
    connect(Command1, &QPushButton::clicked, this, &DownloadFiles::onSelectAllClicked);
    connect(Command2, &QPushButton::clicked, this, &DownloadFiles::onSelectNoneClicked);
    // Any click on a row allows Next; whether anything is actually selected is checked only in
    // showDownloadStage.
    connect(AvailableDownloads, &QTreeWidget::itemClicked, this, [this] { vbNext->setEnabled(true); });
    connect(RefreshDownload, &QTimer::timeout, this, &DownloadFiles::onRefreshDownload);

    // Centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Label1->setText(normaliseLineBreaks(
        QStringLiteral("Welcome to Larkfetch v%1.%2.%3, Larkvale's Download Updates Program!")
            .arg(LarkfetchMajor)
            .arg(LarkfetchMinor)
            .arg(LarkfetchRevision) +
        CR + CR +
        QStringLiteral("You are ready to connect to Larkvale's server and download new updates and multimedia "
                       "packages for Larkvale: The Ultimate Database for Eurovision Song Contest.") +
        CR + CR +
        QStringLiteral("Note that you must be connected to the Internet in order to complete this operation") + CR +
        CR + QStringLiteral("Press ''Next'' to continue")));
    // The wizard always opens on the welcome stage with nothing recorded for erasing.
    CurrentStage = 1;
    WizardFinished = false;
    EraseList.clear();
    ShowStage();
    // Enter moves the wizard on, as its default button says.
    vbNext->setFocus();
}

DownloadFiles::~DownloadFiles()
{
    stopTransfers();
    restoreCursor();
}

QString DownloadFiles::programFile(const QString &name) const
{
    return resolveIn(ProgramFolder::path(), name);
}

QString DownloadFiles::stagingFolder() const
{
    return programFile(QStringLiteral("larkfetch staging"));
}

void DownloadFiles::ShowStage()
{
    // vbStage holds stages 1 to 3 at indexes 0 to 2; stage 4 has no frame, so all frames stay
    // hidden while the dialog closes.
    for (QFrame *f : vbStage)
        f->hide();
    if (CurrentStage < 4)
        vbStage[CurrentStage - 1]->show();
    switch (CurrentStage) {
    case 2: showListStage(); break;
    case 3: showDownloadStage(); break;
    case 4: {
        // Done: hand the packages to Larkmend and end.
        if (DownloadedCount > 0 && !startSiblingProgram(QStringLiteral("Larkmend"))) {
            showMessage(this,
                        QStringLiteral("Larkmend could not be started. The downloaded packages wait in Larkvale's "
                                       "folder; Larkvale offers to install them the next time it starts."),
                        MsgIcon::Critical, MsgButtons::Ok);
        }
        // Set before close() so that closeEvent does not treat the finished run as cancelled and
        // erase its packages.
        WizardFinished = true;
        close();
        break;
    }
    default: break;
    }
}

void DownloadFiles::showListStage()
{
    // The list controls and Next stay hidden or disabled until onListFetched has a usable list.
    AvailableDownloads->hide();
    Label7->hide();
    Command1->hide();
    Command2->hide();
    vbNext->setEnabled(false);
    setCaption(Label2, QStringLiteral("Connecting to server..."));
    // A fetch still running from an earlier visit to this stage is disconnected before it is
    // dropped, so its finished signal cannot reach onListFetched a second time.
    if (listFetch_) {
        listFetch_->disconnect(this);
        listFetch_->deleteLater();
    }
    // MaxPackageListBytes bounds the body; a larger list ends with outcome TooLarge.
    listFetch_ = HttpTransfer::get(listAddress_, timeoutMs_, this, MaxPackageListBytes);
    connect(listFetch_, &HttpTransfer::finished, this, &DownloadFiles::onListFetched);
}

void DownloadFiles::onListFetched(const HttpResult &result)
{
    if (listFetch_)
        listFetch_->deleteLater();
    listFetch_ = nullptr;
    // A list past the limits is refused whole and not kept.
    QString refusal;
    // The size refusal is tested first; packageListRefusal judges only a body that arrived in
    // full.
    if (result.outcome == HttpOutcome::TooLarge)
        refusal = QStringLiteral("it is larger than 1 MB");
    else if (result.ok())
        refusal = packageListRefusal(result.body);
    if (!refusal.isEmpty()) {
        showMessage(this,
                    QStringLiteral("The list of available updates %1 was refused: %2. Larkfetch takes a list of at "
                                   "most %3 rows, 1 MB and 4 KB a line.")
                        .arg(listAddress_.toString(), refusal)
                        .arg(MaxPackageListRows),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral(" Error"));
        // Any refusal sends the wizard back to the welcome stage, and nothing of the list is
        // saved.
        onPreviousClicked();
        return;
    }
    bool saved = false;
    // The list is written to updates.lvd in the program folder only after it has passed every
    // check.
    const QString listFile = programFile(QStringLiteral("updates.lvd"));
    if (result.ok()) {
        saved = replaceFile(listFile, result.body).ok;
    }
    if (!saved) {
        // the reason in plain words below the usual text
        QString why = result.ok()
                          ? QStringLiteral("the list could not be saved as %1").arg(QDir::toNativeSeparators(listFile))
                          : result.error;
        showMessage(this,
                    QStringLiteral("There was a error downloading the list of available updates. Make sure that you "
                                   "are connected to the Internet and URL is valid and try again!") +
                        (why.isEmpty() ? QString() : CR + CR + reasonSentence(why)),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral(" Error"));
        onPreviousClicked();
        return;
    }
    setCaption(Label2,
               QStringLiteral("Connection to server successfull!") + CR + QStringLiteral("New Updates/Packages"));
    AvailableDownloads->show();
    Label7->show();
    Command1->show();
    Command2->show();
    AvailableDownloads->clear();

    // offeredPackages splits the parsed rows into offered and refused ones, given the "Downloaded
    // Stuff" folder and the free bytes on the program folder's volume.
    const OfferedPackages rows =
        offeredPackages(parsePackageList(result.body), programFile(QStringLiteral("Downloaded Stuff")), listAddress_,
                        QStorageInfo(ProgramFolder::path()).bytesAvailable());
    // rows_ keeps the same order as the tree items; showDownloadStage and DownloadAnotherFile rely
    // on this to map a row number back to its record.
    rows_ = rows.offered;
    for (const PackageListRecord &r : rows_) {
        auto *item = new QTreeWidgetItem(AvailableDownloads);
        item->setText(0, shownListText(r.description));
        item->setText(1, r.url);
        item->setText(2, shownListText(r.type));
        item->setText(3, QString::number(r.fileSize));
    }
    // With rows present, the first row gets the focus but is not selected (NoUpdate), and Next is
    // enabled anyway; an empty choice ends the download stage at once.
    vbNext->setEnabled(!rows_.isEmpty());
    if (!rows_.isEmpty()) {
        AvailableDownloads->setCurrentItem(AvailableDownloads->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        AvailableDownloads->setFocus();
    }
    if (!rows.refused.isEmpty()) {
        // Every refused row in one message, so that none vanishes unseen.
        constexpr int Shown = 20;
        QStringList lines;
        for (const RefusedPackageRow &r : rows.refused.mid(0, Shown))
            lines.append(QStringLiteral("%1 (%2): %3")
                             .arg(shownListText(r.record.description), shortened(shownListText(r.record.url.trimmed())),
                                  r.reason));
        if (rows.refused.size() > Shown)
            lines.append(QStringLiteral("and %1 more.").arg(rows.refused.size() - Shown));
        showMessage(this,
                    (rows.refused.size() == 1 ? QStringLiteral("This row of the list of available updates is not "
                                                               "offered:")
                                              : QStringLiteral("These %1 rows of the list of available updates are "
                                                               "not offered:")
                                                    .arg(rows.refused.size())) +
                        CR + CR + lines.join(CR),
                    MsgIcon::Exclamation, MsgButtons::Ok);
    }
}

void DownloadFiles::showDownloadStage()
{
    vbNext->setEnabled(false);
    vbPrevious->setEnabled(false);
    // DownloadSelect is rebuilt from the current selection each time the stage is entered; for
    // example, selecting the first and third items gives "1" and "3".
    DownloadSelect.clear();
    Label4->setStyleSheet(QStringLiteral("color: black;"));
    Label5->hide();
    Label6->setText(QString());
    Label6->show();
    DownProgress->show();
    for (int i = 0; i < AvailableDownloads->topLevelItemCount(); ++i) {
        if (AvailableDownloads->topLevelItem(i)->isSelected())
            DownloadSelect.append(QString::number(i + 1));
    }
    // Nothing chosen: the stage ends at once with nothing downloaded.
    if (DownloadSelect.isEmpty()) {
        EndDownloading();
        return;
    }
    Label3->setText(QStringLiteral("Downloading %1 Updates").arg(DownloadSelect.size()));
    // Both counters restart for each pass through this stage; DownloadPosition indexes
    // DownloadSelect, and DownloadedCount counts the archives that were unpacked and set aside.
    DownloadedCount = 0;
    DownloadPosition = 0;
    DownloadAnotherFile(DownloadSelect.at(0).toInt());
}

void DownloadFiles::DownloadAnotherFile(int row)
{
    // row is 1-based, as stored in DownloadSelect.
    const PackageListRecord &record = rows_.at(row - 1);
    CurrentUrl = record.url.trimmed();
    // The bar is later fed received bytes divided by 1024, so fileSize acts as its maximum in the
    // same units; the floor of 1 keeps the maximum above zero, since QProgressBar shows a busy
    // indicator when minimum and maximum are both zero.
    DownProgress->setMaximum(qMax(record.fileSize, 1));
    DownProgress->setValue(0);
    const QString name = archiveFileName(CurrentUrl);
    // Named from the count of archives kept so far plus the last four characters of the archive
    // name; for example, "songs.zip" after one kept archive becomes "lvupdate2.zip". An archive
    // that fails leaves the count as it was, so the next one reuses the number.
    CurrentDownloadFile = programFile(QStringLiteral("lvupdate%1%2").arg(DownloadedCount + 1).arg(name.right(4)));

    // The speed counters restart for each archive, and LastTickTime 0 makes the first tick measure
    // from the start of tickClock_.
    received_ = 0;
    LastTickBytes = 0;
    LastTickTime = 0;
    tickClock_.start();
    RefreshDownload->start(1000);
    setCaption(Label4,
               QStringLiteral("Now Downloading (%1/%2)...").arg(DownloadPosition + 1).arg(DownloadSelect.size()) + CR +
                   CR + shortened(CurrentUrl));

    // The byte limit comes from the listed size through downloadByteLimit, and the transfer's
    // parent is this dialog.
    transfer_ = HttpTransfer::download(QUrl(CurrentUrl), CurrentDownloadFile, downloadByteLimit(record.fileSize),
                                       timeoutMs_, this);
    connect(transfer_, &HttpTransfer::progress, this, [this](qint64 received, qint64) {
        received_ = received;
        // For example, 51200 bytes received shows 50; the value is capped at the bar's maximum
        // when the archive is larger than listed.
        DownProgress->setValue(int(qMin<qint64>(qRound64(double(received) / 1024.0), DownProgress->maximum())));
    });
    connect(transfer_, &HttpTransfer::finished, this, &DownloadFiles::onDownloadFinished);
}

void DownloadFiles::onDownloadFinished(const HttpResult &result)
{
    if (transfer_)
        transfer_->deleteLater();
    transfer_ = nullptr;
    // On success the archive is recorded for erasing before it is unpacked, and Exit stays
    // disabled until the unpack step ends in onArchiveExtracted or refuseArchive.
    if (result.ok()) {
        received_ = result.received;
        EraseList.append(CurrentDownloadFile);
        vbExit->setEnabled(false);
        UnzipFile();
        return;
    }
    // A transfer that failed, timed out or was stopped is reported for this
    // archive, and the next one starts.
    const bool notFound = result.outcome == HttpOutcome::HttpError && (result.status == 404 || result.status == 410);
    const QString text =
        notFound
            ? QStringLiteral("File %1 can not be found! Larkfetch will continue to the next file").arg(CurrentUrl)
            : QStringLiteral("Error occurs when trying to download file %1! Larkfetch will continue to the next file")
                  .arg(CurrentUrl);
    // The transfer's error text also serves as the message title.
    showMessage(this, result.error.isEmpty() ? text : text + CR + CR + reasonSentence(result.error), MsgIcon::Critical,
                MsgButtons::Ok, result.error);
    vbExit->setEnabled(true);
    NextArchiveStep();
}

void DownloadFiles::NextArchiveStep()
{
    // Called once per archive, whatever its outcome, so the loop visits every entry of
    // DownloadSelect exactly once.
    ++DownloadPosition;
    if (DownloadPosition < DownloadSelect.size())
        DownloadAnotherFile(DownloadSelect.at(DownloadPosition).toInt());
    else
        EndDownloading();
}

void DownloadFiles::UnzipFile()
{
    setCaption(Label4, QStringLiteral("Now Decompressing...") + CR + CR + shortened(CurrentDownloadFile));
    // cursorBusy_ keeps the override cursor from being stacked: every setOverrideCursor needs its
    // own restore, and restoreCursor undoes exactly one.
    if (!cursorBusy_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorBusy_ = true;
    }
    // The archive is judged by its list of entries before anything is written.
    zipJob_ = ZipJob::list(CurrentDownloadFile, this);
    connect(zipJob_, &ZipJob::finished, this, &DownloadFiles::onArchiveListed);
}

void DownloadFiles::onArchiveListed(const ZipResult &result)
{
    if (zipJob_)
        zipJob_->deleteLater();
    zipJob_ = nullptr;
    // An archive whose entries cannot be listed is refused without extracting anything.
    if (!result.ok) {
        refuseArchive(QStringLiteral("it is not a valid zip archive"));
        return;
    }
    const QString refusal = packageArchiveRefusal(result.entries);
    if (!refusal.isEmpty()) {
        refuseArchive(refusal);
        return;
    }
    const QString staging = stagingFolder();
    // The staging folder is emptied before each extraction so that files of an earlier archive
    // cannot mix with this one. It goes into EraseList only once, with its trailing slash.
    removeFolder(staging);
    if (!EraseList.contains(staging + QLatin1Char('/')))
        EraseList.append(staging + QLatin1Char('/'));
    zipJob_ = ZipJob::extract(CurrentDownloadFile, staging, this);
    connect(zipJob_, &ZipJob::finished, this, &DownloadFiles::onArchiveExtracted);
}

void DownloadFiles::onArchiveExtracted(const ZipResult &result)
{
    if (zipJob_)
        zipJob_->deleteLater();
    zipJob_ = nullptr;
    const QString staging = stagingFolder();
    if (!result.ok) {
        refuseArchive(result.message);
        return;
    }
    // k matches the number EndDownloading will look for: the held files are numbered 1 to
    // DownloadedCount, in the order the archives succeed.
    const int k = DownloadedCount + 1;
    // Inside the staging folder an archive's package always goes by the pending names for number
    // 1; the real number is assigned in EndDownloading.
    const QString packageFile = resolveIn(staging, pendingPackageFileName(1));
    const QString packageFolder = resolveIn(staging, pendingPackageFolderName(1));
    const QString heldFile = programFile(QStringLiteral("larktemp%1.lvu").arg(k));
    const QString heldFolder = programFile(QStringLiteral("larktemp%1").arg(k));
    // larktemp<k> are this program's own names: a leftover of an earlier run goes.
    QFile::remove(heldFile);
    removeFolder(heldFolder);
    // A failed rename leaves the package in staging, and refuseArchive then removes staging
    // together with the downloaded archive.
    if (!QFile::rename(packageFile, heldFile)) {
        refuseArchive(QStringLiteral("its package could not be set aside"));
        return;
    }
    EraseList.append(heldFile);
    // The package folder is optional. If it exists but cannot be moved, the held file is deleted
    // again so that no file is left without its folder.
    if (QFileInfo(packageFolder).isDir()) {
        if (!QDir().rename(packageFolder, heldFolder)) {
            QFile::remove(heldFile);
            refuseArchive(QStringLiteral("its package folder could not be set aside"));
            return;
        }
        EraseList.append(heldFolder + QLatin1Char('/'));
    }
    removeFolder(staging);

    const QString downloaded = programFile(QStringLiteral("Downloaded Stuff"));
    QDir().mkpath(downloaded);
    const QString name = archiveFileName(CurrentUrl);
    const QString filed = resolveIn(downloaded, name);
    // With an existing archive of the same name, the downloaded copy replaces it only on Yes and a
    // successful move. On No, or when the move fails, it stays under its lvupdate name and in
    // EraseList.
    if (QFileInfo::exists(filed)) {
        const MsgAnswer answer =
            showMessage(this, QStringLiteral("File ''%1'' already exists! Do you want to replace the file?").arg(name),
                        MsgIcon::Critical, MsgButtons::YesNo, QStringLiteral("Overwrite"));
        if (answer == MsgAnswer::Yes && moveReplacing(CurrentDownloadFile, filed))
            EraseList.removeAll(CurrentDownloadFile);
    } else if (QFile::rename(CurrentDownloadFile, filed)) {
        EraseList.removeAll(CurrentDownloadFile);
        EraseList.append(filed);
    }
    vbExit->setEnabled(true);
    restoreCursor();
    // Counted only here, after the package was set aside, even when filing the archive did not
    // work.
    ++DownloadedCount;
    NextArchiveStep();
}

void DownloadFiles::refuseArchive(const QString &reason)
{
    // Removes the staging folder and the downloaded archive; DownloadedCount is not raised, so the
    // next archive reuses the same lvupdate and larktemp numbers.
    removeFolder(stagingFolder());
    QFile::remove(CurrentDownloadFile);
    EraseList.removeAll(CurrentDownloadFile);
    restoreCursor();
    // The reason goes into the title, as for any error of the unzip step.
    QString title = reason;
    if (title.endsWith(QLatin1Char('.')))
        title.chop(1);
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    const QString text =
        QStringLiteral("File %1 can not be downloaded! Larkfetch will continue to the next file").arg(CurrentUrl);
    showMessage(this, reason.isEmpty() ? text : text + CR + CR + reasonSentence(reason), MsgIcon::Critical,
                MsgButtons::Ok, title);
    vbExit->setEnabled(true);
    NextArchiveStep();
}

void DownloadFiles::EndDownloading()
{
    // The speed label stops updating here, whether the stage ended normally or with nothing
    // chosen.
    RefreshDownload->stop();
    if (DownloadedCount > 0) {
        Label4->setStyleSheet(QStringLiteral("color: blue;"));
        setCaption(Label4, QStringLiteral("Downloading procedure completed succesfully!"));
    } else {
        Label4->setStyleSheet(QStringLiteral("color: black;"));
        setCaption(Label4, QStringLiteral("Downloading procedure ended: nothing was downloaded."));
    }
    DownProgress->hide();
    Label6->hide();
    Label3->setText(QStringLiteral("Downloaded %1 updates").arg(DownloadedCount));
    if (DownloadedCount > 0) {
        // The new packages take the numbers the installer counts next: the
        // first ones without a package file (legacy names renamed first, as
        // the installer does). A leftover package folder without its file
        // would be taken for the new package's folder, so it goes.
        preparePendingPackages(ProgramFolder::path());
        // n is the first pending number free after preparation; for example, with pending packages
        // 1 and 2 present, the first held package becomes number 3.
        int n = firstFreePackageNumber(ProgramFolder::path());
        for (int k = 1; k <= DownloadedCount; ++k) {
            const QString heldFile = programFile(QStringLiteral("larktemp%1.lvu").arg(k));
            // A larktemp number without its file is skipped, and it uses up no pending number.
            if (!QFileInfo(heldFile).isFile())
                continue;
            const QString file = programFile(pendingPackageFileName(n));
            const QString folder = programFile(pendingPackageFolderName(n));
            const QFileInfo leftover(folder);
            // QFile::remove deletes a symbolic link itself rather than its target; only a real
            // directory is removed with its contents.
            if (leftover.isSymLink() || leftover.isFile())
                QFile::remove(folder);
            else if (leftover.isDir())
                removeFolder(folder);
            // The held folder is moved only once its package file has its pending name, so that no
            // folder is numbered without its file.
            if (QFile::rename(heldFile, file)) {
                EraseList.append(file);
                const QString heldFolder = programFile(QStringLiteral("larktemp%1").arg(k));
                if (QFileInfo(heldFolder).isDir() && QDir().rename(heldFolder, folder))
                    EraseList.append(folder + QLatin1Char('/'));
            }
            // The search resumes after n, so each held package gets a different number even when
            // the rename above failed.
            n = firstFreePackageNumber(ProgramFolder::path(), n + 1);
        }
        Label5->setText(normaliseLineBreaks(
            QStringLiteral("Now Larkmend Program will be executed in order to add downloaded Updates & Multimedia "
                           "Packages to main program.") +
            CR + CR + QStringLiteral("Note that the downloaded updates are stored in") + CR +
            QDir::toNativeSeparators(programFile(QStringLiteral("Downloaded Stuff"))) + QStringLiteral("/.") + CR + CR +
            QStringLiteral("Press ''Done'' to continue")));
        Label5->show();
        vbNext->setText(QStringLiteral("Done"));
        vbNext->setEnabled(true);
        vbNext->setFocus();
    } else {
        // With nothing downloaded, Done stays disabled; Back and Exit are the only ways on.
        Label5->setText(QStringLiteral("No updates downloaded!"));
        Label5->show();
        vbNext->setText(QStringLiteral("Done"));
        vbNext->setEnabled(false);
    }
    // Back is available in both cases and, from stage 3, cancels the run and erases what it wrote.
    vbPrevious->setEnabled(true);
    emit downloadsEnded();
}

void DownloadFiles::CancelAndErase()
{
    QStringList left;
    // Held packages are looked for as larktemp1, larktemp2 and so on; the search stops at the
    // first missing number, or after 255.
    for (int k = 1; k <= 255; ++k) {
        const QString held = programFile(QStringLiteral("larktemp%1.lvu").arg(k));
        if (!QFileInfo(held).isFile())
            break;
        if (!QFile::remove(held))
            left.append(held);
        const QString folder = programFile(QStringLiteral("larktemp%1").arg(k));
        if (QFileInfo(folder).isDir() && !removeFolder(folder))
            left.append(folder);
    }
    // Entries ending in '/' are folders; entries that are already gone are skipped without
    // complaint.
    for (const QString &entry : std::as_const(EraseList)) {
        if (entry.endsWith(QLatin1Char('/'))) {
            const QString folder = entry.chopped(1);
            if (QFileInfo(folder).isDir() && !removeFolder(folder))
                left.append(folder);
        } else if (QFileInfo(entry).isFile() && !QFile::remove(entry)) {
            left.append(entry);
        }
    }
    // The list is emptied even when something could not be removed; those paths are only reported.
    EraseList.clear();
    if (!left.isEmpty()) {
        QStringList shown;
        for (const QString &p : left)
            shown.append(QDir::toNativeSeparators(p));
        showMessage(this,
                    QStringLiteral("Larkfetch could not remove these files of the cancelled download:") + CR +
                        shown.join(CR),
                    MsgIcon::Exclamation, MsgButtons::Ok);
    }
}

void DownloadFiles::onRefreshDownload()
{
    const qint64 now = tickClock_.elapsed();
    const double seconds = double(now - LastTickTime) / 1000.0;
    // For example, 204800 bytes in 1.0 s since the last tick gives 200.00 KB/s; a zero interval
    // gives 0 instead of dividing by zero.
    const double speed = seconds > 0 ? double(received_ - LastTickBytes) / 1024.0 / seconds : 0.0;
    Label6->setText(normaliseLineBreaks(QStringLiteral("Downloaded %1 KB out of %2 KB")
                                            .arg(kb(double(received_) / 1024.0), kb(DownProgress->maximum())) +
                                        CR + QStringLiteral("Speed: %1 KB/s").arg(kb(speed))));
    LastTickTime = now;
    LastTickBytes = received_;
}

void DownloadFiles::onNextClicked()
{
    // Done is the same button, so from stage 3 this reaches stage 4, where ShowStage closes the
    // dialog.
    ++CurrentStage;
    vbPrevious->setEnabled(true);
    ShowStage();
}

void DownloadFiles::onPreviousClicked()
{
    // Confirmation is asked only when at least one archive was kept; otherwise Back cancels at
    // once. Either way, transfers stop and everything this run wrote is erased.
    if (CurrentStage == 3) {
        if (DownloadedCount > 0 &&
            showMessage(this, QStringLiteral("Are you sure you want to cancel downloading?"), MsgIcon::Question,
                        MsgButtons::YesNo, QStringLiteral("Cancel Downloading")) != MsgAnswer::Yes)
            return;
        stopTransfers();
        CancelAndErase();
        DownloadedCount = 0;
    }
    // Also reached from onListFetched after a failed list, by which time listFetch_ is already
    // null.
    if (CurrentStage == 2 && listFetch_) {
        listFetch_->disconnect(this);
        listFetch_->cancel();
        listFetch_->deleteLater();
        listFetch_ = nullptr;
    }
    --CurrentStage;
    vbNext->setEnabled(true);
    // Restores the button that EndDownloading renamed to Done.
    vbNext->setText(QStringLiteral("Next"));
    ShowStage();
    if (CurrentStage == 1)
        vbPrevious->setEnabled(false);
}

void DownloadFiles::onExitClicked()
{
    // From stage 3 on, downloads may already be on disk, so the question warns about them; closing
    // runs closeEvent, which erases what the run wrote.
    const QString text =
        CurrentStage <= 2
            ? QStringLiteral("Are you sure you want to exit?")
            : QStringLiteral(
                  "Downloaded Packages are not downloaded and installed yet! Are you sure you want to exit?");
    if (showMessage(this, text, MsgIcon::Question, MsgButtons::YesNo, QStringLiteral("Exit?")) == MsgAnswer::Yes)
        close();
}

void DownloadFiles::onHelpClicked()
{
    // The credits window deletes itself when closed, and its destruction re-enables this dialog,
    // which stays disabled while the credits are open.
    credits_ = new LFCredits;
    credits_->setAttribute(Qt::WA_DeleteOnClose);
    connect(credits_, &QObject::destroyed, this, [this] { setEnabled(true); });
    credits_->show();
    setEnabled(false);
}

void DownloadFiles::onSelectAllClicked()
{
    // Next follows the buttons: Select All enables it and Select None disables it, even on an
    // empty list.
    if (AvailableDownloads->topLevelItemCount() > 0)
        AvailableDownloads->selectAll();
    vbNext->setEnabled(true);
    AvailableDownloads->setFocus();
}

void DownloadFiles::onSelectNoneClicked()
{
    if (AvailableDownloads->topLevelItemCount() > 0)
        AvailableDownloads->clearSelection();
    vbNext->setEnabled(false);
    AvailableDownloads->setFocus();
}

void DownloadFiles::stopTransfers()
{
    RefreshDownload->stop();
    // Each transfer is disconnected before cancel(), so a finished signal caused by the cancel
    // cannot run the handlers and start another step.
    for (QPointer<HttpTransfer> *t : {&listFetch_, &transfer_}) {
        if (*t) {
            (*t)->disconnect(this);
            (*t)->cancel();
            (*t)->deleteLater();
            *t = nullptr;
        }
    }
    // wait() blocks until the zip job has stopped, so no extraction keeps writing after the erase
    // that may follow.
    if (zipJob_) {
        zipJob_->disconnect(this);
        zipJob_->cancel();
        zipJob_->wait();
        zipJob_->deleteLater();
        zipJob_ = nullptr;
    }
    restoreCursor();
}

void DownloadFiles::restoreCursor()
{
    // Harmless when no wait cursor is set, which is why the destructor, stopTransfers and every
    // end of the unpack step can all call it.
    if (cursorBusy_) {
        QApplication::restoreOverrideCursor();
        cursorBusy_ = false;
    }
}

void DownloadFiles::closeEvent(QCloseEvent *event)
{
    stopTransfers();
    // A run that ended through Done keeps its packages; any other close erases the held packages
    // and everything in EraseList.
    if (!WizardFinished)
        CancelAndErase();
    if (credits_)
        credits_->close();
    event->accept();
}

void DownloadFiles::reject()
{
    // Routes Escape through close(), so the same cleanup as the close box runs instead of
    // QDialog's plain hide.
    close();
}

} // namespace lv
