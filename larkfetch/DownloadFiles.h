#pragma once
// Larkfetch's one window: a four-stage wizard (welcome, package list,
// download, done). It fetches the package list into updates.lvd, offers the
// rows whose archive is not yet in "Downloaded Stuff", downloads the chosen
// archives one at a time, unzips each into a staging folder and sets its
// package aside as larktemp<k>, files the archive in "Downloaded Stuff", and
// at the end numbers the packages larkmend<n> after any package already
// pending. Done starts Larkmend; Back, Exit and the close box erase what the
// run wrote.
#include "larkfetch/PackageList.h"
#include "platform/Http.h"
#include "platform/Zip.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVector>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace lv {

class LFCredits;

// The program's version, shown in the welcome text and the credits.
constexpr int LarkfetchMajor = 1, LarkfetchMinor = 0, LarkfetchRevision = 1;

class DownloadFiles : public QDialog {
    Q_OBJECT
public:
    // listAddress: where the package list is fetched from (by default the
    // package server that settings.ini names).
    explicit DownloadFiles(const QUrl &listAddress = packageListAddress(), QWidget *parent = nullptr);
    ~DownloadFiles() override;

    // The longest wait for data of a transfer (25 seconds unless a test sets less).
    void setRequestTimeout(int ms) { timeoutMs_ = ms; }

    int currentStage() const { return CurrentStage; }
    int downloadedCount() const { return DownloadedCount; }

    // Controls, named as their objectName.
    QFrame *vbStage[3] = {};
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    QTreeWidget *AvailableDownloads = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QProgressBar *DownProgress = nullptr;
    QPushButton *vbHelp = nullptr, *vbPrevious = nullptr, *vbNext = nullptr, *vbExit = nullptr;
    QTimer *RefreshDownload = nullptr;

signals:
    // Emitted when the download stage has ended (after EndDownloading).
    void downloadsEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape closes like the close box

private:
    void ShowStage();
    void showListStage();
    void onListFetched(const HttpResult &result);
    void showDownloadStage();
    void DownloadAnotherFile(int row);
    void onDownloadFinished(const HttpResult &result);
    void NextArchiveStep();
    void UnzipFile();
    void onArchiveListed(const ZipResult &result);
    void onArchiveExtracted(const ZipResult &result);
    void refuseArchive(const QString &reason);
    void EndDownloading();
    void CancelAndErase();
    void onRefreshDownload();

    void onNextClicked();
    void onPreviousClicked();
    void onExitClicked();
    void onHelpClicked();
    void onSelectAllClicked();
    void onSelectNoneClicked();

    void stopTransfers();
    void restoreCursor();
    QString programFile(const QString &name) const;
    QString stagingFolder() const;

    QUrl listAddress_;
    int timeoutMs_ = HttpTransfer::DefaultTimeoutMs;

    // Window state for the whole run.
    int CurrentStage = 1;
    QStringList DownloadSelect; // 1-based row numbers, as text, of the chosen rows
    QStringList EraseList;      // paths this run wrote; a folder ends in '/'
    QString CurrentUrl;
    QString CurrentDownloadFile;
    int DownloadedCount = 0;
    int DownloadPosition = 0;
    bool WizardFinished = false;

    QList<PackageListRecord> rows_; // the offered rows, in the order of AvailableDownloads
    qint64 received_ = 0;           // bytes of the current archive
    qint64 LastTickBytes = 0;
    qint64 LastTickTime = 0;  // ms on tickClock_ at the previous tick
    QElapsedTimer tickClock_; // started anew for each archive

    QPointer<HttpTransfer> listFetch_;
    QPointer<HttpTransfer> transfer_;
    QPointer<ZipJob> zipJob_;
    bool cursorBusy_ = false;
    QPointer<LFCredits> credits_;
};

} // namespace lv
