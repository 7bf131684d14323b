#pragma once
// The multimedia package creator: a list of media files, each for an entry
// of the database (country, year, final or semi-final) with a description,
// written as an update package of MediaFile lines with the files copied
// under random numbers, and zipped into LMPackages\larkmend<N>.zip.
#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace lv {

struct ZipResult;

// The kind of a media file by its whole extension: "Picture", "Music",
// "Video", or "" when it is none of them.
QString mediaKindOf(const QString &path);

class LMMultimedia : public QDialog {
    Q_OBJECT
public:
    explicit LMMultimedia(QWidget *parent = nullptr);

    // Columns of ListFiles.
    enum Column { ColNo, ColKind, ColFile, ColCountry, ColYear, ColDescription, ColContest };

    int PackageNumber = 0;
    bool PackageCreated = false;
    bool isZipping() const { return zipping_; }

    // Adds a row for this file with the entry chosen now (what Add new
    // multimedia file does after its file dialog).
    void addFile(const QString &path);

public slots:
    void onWhatTypeClicked(int i);
    void onAddbyClicked(int i);
    void onCombo1Clicked();
    void onCombo2Clicked();
    void onCommand1Clicked(); // Add new multimedia file
    void onCommand2Clicked(); // Edit selected entry
    void onListFilesClicked();
    void onListFilesDoubleClicked();
    void onHeaderClicked(int column);
    void onVbAllClicked();
    void onVbNoneClicked();
    void onVbRemoveClicked();
    void onCommand8Clicked();  // Create Package
    void onCommand9Clicked();  // Cancel
    void onCommand11Clicked(); // Info
    void onTimer1();

signals:
    // The completion has acted on the zip job's end (success or not).
    void packageFinished(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartingCombo();
    void layoutChoosers();
    // The entry the choosers name now.
    QString chosenCountry() const;
    QString chosenYear() const;
    QString chosenContestType() const;
    bool checkDescription();
    void renumber();
    void failed(const QString &description);
    void onZipFinished(const ZipResult &result);

    QGroupBox *Frame4;
    std::array<QRadioButton *, 2> WhatType{};
    QGroupBox *Frame1;
    std::array<QRadioButton *, 2> Addby{};
    QLabel *Label7;
    QComboBox *Combo1;
    QLabel *Label1;
    QComboBox *Combo2;
    QLabel *Label2;
    QComboBox *Text2;
    QGroupBox *Frame2;
    QTreeWidget *Infos;
    QPushButton *Command1;
    QPushButton *Command2;
    QGroupBox *Frame3;
    QTreeWidget *ListFiles;
    QPushButton *Command8;
    QPushButton *Command9;
    QPushButton *Command11;
    QWidget *Frame5;
    QLabel *Label3;
    QProgressBar *ProgressBar1;
    QTimer *Timer1;
    QMenu *vbMenu;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
    bool zipping_ = false;
};

} // namespace lv
