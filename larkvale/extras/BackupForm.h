#pragma once
// The backup and restore window: its Backup tab takes the database (and by
// choice lyrics, media, flags and logos) and zips it into
// "Larkvale Backups\<name>.zip"; its Restore tab lists a chosen archive and,
// once its entries have the shape of a backup, extracts it over the program
// folder. Opened with the main window locked; closing it unlocks it.
#include "larkvale/extras/BackupJob.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace lv {

class BackupForm : public QDialog {
    Q_OBJECT
public:
    explicit BackupForm(QWidget *parent = nullptr);
    ~BackupForm() override;

    // Shows the window (one at a time) on tab 0 (Backup) or 1 (Restore).
    static BackupForm *open(int tab);
    static BackupForm *loaded();

    bool jobRunning() const { return job_ != nullptr; }

    QTabWidget *tbsOptions = nullptr;
    QWidget *picOptions[2] = {};
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QGroupBox *fraSample1 = nullptr, *fraSample2 = nullptr;
    QCheckBox *BackupSettings[4] = {};
    QPushButton *Command1 = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QFrame *Frame1 = nullptr;

signals:
    // A backup or restore job has ended (after its message).
    void jobEnded(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onTabChanged(int tab);
    void onOKClicked();
    void onBrowseClicked();
    void backup();
    void restore();
    void listArchive(const QString &path);
    void setBusy(bool busy);
    void onBackupFinished();
    void onRestoreFinished();
    void showRefusal(const QString &path, const QString &refusal);

    QPointer<BackupJob> job_;
    QString archivePath_; // the archive a backup makes
    QString partialPath_; // where it is written until it is complete
    bool cursorBusy_ = false;
    bool restorePrepared_ = false; // the restore's private copy exists
};

} // namespace lv
