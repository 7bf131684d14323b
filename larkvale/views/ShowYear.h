#pragma once
// The contest window: the final of one contest year as a table by place, with
// the contest's header panel (host data from hosts.lvd) and its logo. The
// table is built once when the window is made; from it the user opens
// country cards, plays an entry's song or video, opens the logo and prints
// the window.
#include "larkvale/views/ContestHeader.h"
#include "larkvale/model/ContestTable.h"

#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QPrinter;
class QToolButton;
class QTreeWidget;

namespace lv {

class LanguageTexts;

class ShowYear : public QWidget {
    Q_OBJECT
public:
    // Builds everything for the year in LV().CurrentYear (the load).
    explicit ShowYear(QWidget *parent = nullptr);

    // False when the load placed no entry in the table.
    bool hasEntries() const { return table_.hasEntries(); }
    const ContestTable &table() const { return table_; }
    // The window's year: the four characters of CurrentYear at load.
    QString year() const;

    // Asks for a printer through the dialog host (cancel: nothing is done),
    // then prints the window's image once per copy, each on a page of its own.
    void printWindow(QPrinter &printer);

    QLabel *Label1;
    QFrame *Frame1;
    QLabel *Label2;
    QLabel *vbHeader;
    QTreeWidget *ListDetails;
    QLabel *Image1;
    QToolButton *Command3;
    QLabel *vbFlag, *vbCountry, *vbTitle, *vbPoints;
    // One element per row of the table: 25, or more when more entries are placed.
    std::vector<QLabel *> ViewNumber;
    std::vector<QLabel *> ViewFlag;
    std::vector<QLabel *> ViewCountry;
    std::vector<QLabel *> WhatSong;
    std::vector<QLabel *> ViewPoints;
    std::vector<QToolButton *> vbHearMusic;
    std::vector<QToolButton *> vbPlayVideo;
    QFrame *Highlight;
    QFrame *Shape1, *Shape2, *Shape3;
    std::array<QFrame *, 4> Lines{};

public slots:
    void onViewCountryClicked(int row);
    void onWhatSongClicked(int row);
    void onHearMusicClicked(int row);
    void onPlayVideoClicked(int row);
    void onImage1Clicked();
    void onHeaderClicked();
    void onCommand3Clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void createRows(int count, const LanguageTexts &texts);
    void loadTexts(const LanguageTexts &texts);
    void loadRowTexts(const LanguageTexts &texts);
    void loadHostData();
    void loadLogo();
    void buildTable(const LanguageTexts &texts);
    void showRow(int r);
    void fitNumberColumns();
    void playRow(int row, bool video);
    void moveHighlightTo(int row);
    // The database changed: a notice of this window's year rebuilds the
    // header and the table from the files.
    void onDatabaseChanged(const QString &country, int year);

    ContestHeader header_;
    ContestTable table_;
    QString year_; // the four characters of CurrentYear at load
};

} // namespace lv
