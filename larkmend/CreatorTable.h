#pragma once
// The table of the contest and semi-final package creators: one row per
// entry with its place label, small flag, country, song title and points
// (Artist, Composer and Lyricist wait in the hidden lists List1 to List3),
// the year in Label1, and the two windows that fill a row: LMSelectCountry
// and LMWriteDetails. Mode "F" serves the final, "S" the semi-final.
#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace lv {

class ClickableLabel;
class LMSelectCountry;

class CreatorTable : public QDialog {
    Q_OBJECT
public:
    CreatorTable(int rows, const QString &mode, const QString &year, QWidget *parent = nullptr);

    int rowCount() const { return static_cast<int>(ViewCountry.size()); }
    QString mode() const { return mode_; }
    QString yearText() const;
    int contestYear() const; // the numeric value of Label1 (0 when none)

    QString country(int i) const;
    QString title(int i) const;
    QString artist(int i) const;
    QString composer(int i) const;
    QString lyricist(int i) const;
    QString points(int i) const;
    QString placeLabel(int i) const;

    // Row i's country, with its small flag when one is found (an empty name
    // clears the row's country and flag).
    void setCountry(int i, const QString &name);
    void setSong(int i, const QString &title, const QString &artist, const QString &composer, const QString &lyricist);
    // True when a row other than `except` shows this name (case ignored).
    bool tableShows(const QString &name) const;
    // The open country window of this table, if any.
    LMSelectCountry *selectCountryWindow() const { return select_; }

    // Number of rows written; set by checkAllFields.
    int EntryRowCount = 0;
    bool AllFieldsOk = false;

public slots:
    void onViewCountryClicked(int i);
    void onWhatSongClicked(int i);
    void onViewPointsClicked(int i);

protected:
    // The controls of rows [from, to) laid out on a page.
    QWidget *buildRows(QWidget *parent, int from, int to);
    // Sets each row's place label from the points of all rows.
    void relabelPlaces();
    // The places as written: the number of each row's place label.
    int placeOf(int i) const;
    // The entry lines of rows 0 .. EntryRowCount - 1 of kind "1" or "4".
    QByteArray entryLines(bool semi) const;
    // "You didn't fill some fields..." check; `missingInfoMessage` adds the
    // contest creator's message for a row with a country but missing data.
    bool checkAllFields(bool missingInfoMessage);
    // The year typed in the wizard, checked: false after a message.
    bool checkYear(int lowest);
    // The same check before a creator opens (no window yet).
    static bool acceptYear(const QString &year, int lowest);
    void closeEvent(QCloseEvent *event) override;

    QLabel *Label1;
    std::vector<QLabel *> ViewNumber;
    std::vector<QLabel *> ViewFlag;
    std::vector<ClickableLabel *> ViewCountry;
    std::vector<ClickableLabel *> WhatSong;
    std::vector<ClickableLabel *> ViewPoints;
    QListWidget *List1;
    QListWidget *List2;
    QListWidget *List3;

private:
    QString mode_;
    QPointer<LMSelectCountry> select_;
};

// Chooses a row's country from the list or as a new name. Shown beside its
// table, and closed with it.
class LMSelectCountry : public QDialog {
    Q_OBJECT
public:
    LMSelectCountry(CreatorTable *table, int row);
    // Points the window at another row of its table.
    void setRow(int row);

public slots:
    void onCommand1Clicked(); // OK
    void onCommand2Clicked(); // Cancel

private:
    QPointer<CreatorTable> table_;
    QLabel *Label1;
    QComboBox *Combo1;
    QLabel *Label3;
    QLineEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
    QLabel *Label2; // row number (hidden)
    QLabel *Label4; // mode letter (hidden)
};

// A row's song details and, for the final, its lyrics.
class LMWriteDetails : public QDialog {
    Q_OBJECT
public:
    LMWriteDetails(CreatorTable *table, int row);
    QLineEdit *entryText(int i) const { return EntryText[static_cast<size_t>(i - 1)]; }

public slots:
    void onCommand1Clicked(); // OK
    void onCommand2Clicked(); // Cancel

private:
    QPointer<CreatorTable> table_;
    std::vector<QLineEdit *> EntryText; // boxes 1 to 4
    QPlainTextEdit *Lyrics;             // box 5
    QGroupBox *vbSongDetails;
    QGroupBox *Frame1;
    QPushButton *Command1;
    QPushButton *Command2;
    QLabel *Label1; // row number (hidden)
    QLabel *Label2; // mode letter (hidden)
};

} // namespace lv
