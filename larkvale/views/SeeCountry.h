#pragma once
// The country card: one country's entries, one at a time, with its flag, a
// block of statistics over all its entries, the entry's pictures, sound,
// video and lyrics, the list of all entries and printing. Any number of cards
// may be open; each keeps its own country, entry and entry count, and writes
// them back into the shared selection when it becomes the current window.
#include "larkvale/views/CountryCardData.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QPrinter;

namespace lv {

class ChooseYear;
class LyricsView;
class ClickableLabel;

class SeeCountry : public QWidget {
    Q_OBJECT
public:
    // Loads the card from the shared selection (CurrentCountry,
    // CountryAction, CurrentEntryNo, GoToYear).
    explicit SeeCountry(QWidget *parent = nullptr);
    ~SeeCountry() override;

    // Sets the captions from the language file.
    void LanguageText();
    // Shows record recordNo of the card's country; an empty record or one past
    // the end of the file shows the nearest entry after it, else before it.
    void ReadLarkData(int recordNo);

    QString country() const { return country_; }
    int storedYear() const { return year_; }
    int entryRecord() const { return entryNo_; }
    int entryCount() const { return stats_.entryCount; }
    bool allEntriesShown() const { return allEntriesShown_; }

    // Commands of the buttons (also reached by the tests).
    void onNextClicked();
    void onPreviousClicked();
    void onGoToClicked();
    void onRefreshClicked();
    void onShowYearClicked();
    void onEditClicked();
    void onShowAllEntriesClicked();
    void onPrintClicked();
    void onPictureClicked(int index);
    void onSoundClicked();
    void onVideoClicked();
    void onLyricsDoubleClicked();
    void onFontSizeClicked(int index);
    void onAllListDoubleClicked(QTreeWidgetItem *item);

    // The database changed: a notice of this card's country reads the
    // statistics, the shown entry (the same year when it is still there)
    // and the list of all entries again.
    void onDatabaseChanged(const QString &country, int year);

    // Shows the entry whose stored Year is `year` (the go-to-year chooser);
    // false when the file holds no such entry.
    bool goToYear(int year);

    // Prints the card sheet or, while the list is shown, the report of all
    // entries into the printer (already set up).
    void printInto(QPrinter &printer);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildControls();
    void setOuterSize();
    // The steps of Refresh, showing record recordNo.
    void refresh(int recordNo);
    void loadFlag(bool keepOldWhenMissing);
    void showStatistics();
    void showRecord(int recordNo, const SongRecord &record);
    void clearEntryArea();
    void updateStepButtons();
    void writeIdentity(bool withEntry);
    // The window title of one entry: the country, ": ", the language's
    // "Participation" text and the year as shown.
    void showEntryTitle();
    // Fills the list of all entries; the frame caption begins with the
    // language text given (read once with the event's other texts).
    void DisplayAll(const QString &allParticipations);
    void setAllEntriesShown(bool shown);
    QString lyricsFilePath() const;
    QString shownTitle() const;
    void openFile(const QString &path, bool picture);
    int neighbourEntry(int direction) const;
    void step(int direction);
    void reloadEntryRecords();
    void printReport(QPrinter &printer);
    void printSheet(QPrinter &printer);

    // Identity and state of this card.
    QString country_;
    QString participation_; // [CountryCard]Participation, read at load
    int year_ = 0;          // stored Year of the shown entry; 0 while none is shown
    int entryNo_ = 0;       // record number of the shown entry
    CountryStatistics stats_;
    bool allEntriesShown_ = false;
    QString lyrics_;   // the lyrics as read, lines joined by CR LF
    QString titleTip_; // whole title when the label shows it cut
    QPointer<ChooseYear> chooser_;
    QPointer<QWidget> subWindow_;

    // Controls, named as the card's controls.
    QLabel *FlagImage = nullptr;
    QLabel *Country1 = nullptr;
    QLabel *Country2 = nullptr;
    QLabel *vbYear = nullptr;
    QLabel *vbYear2 = nullptr;
    QLabel *StoreEntry = nullptr;
    QGroupBox *vbInfo = nullptr;
    QLabel *vbTitle = nullptr, *vbTitleb = nullptr;
    QLabel *vbArtist = nullptr, *vbArtistb = nullptr;
    QLabel *vbComposer = nullptr, *vbComposerb = nullptr;
    QLabel *vbLyrics = nullptr, *vbLyricsb = nullptr;
    QGroupBox *vbPointsFrame = nullptr;
    QLabel *vbPlace = nullptr, *vbPlaceb = nullptr;
    QLabel *vbPoints = nullptr, *vbPointsb = nullptr;
    std::array<QLabel *, 3> ShowPlace{};
    QGroupBox *vbStatistics = nullptr;
    QLabel *vbEntries = nullptr, *vbEntriesb = nullptr;
    QLabel *vbPresence = nullptr, *vbPresenceb = nullptr;
    QLabel *vbWins = nullptr, *vbWinsb = nullptr;
    QLabel *vbWinYears = nullptr, *vbWinYearsb = nullptr;
    QLabel *Label4 = nullptr, *vbMiddlePoints = nullptr;
    QLabel *vbBestPlace = nullptr, *vbBestPlaceb = nullptr;
    QLabel *vbMostPoints = nullptr, *vbMostPointsb = nullptr;
    QGroupBox *vbLyricsFrame = nullptr;
    LyricsView *vbLyricsText = nullptr;
    std::array<QRadioButton *, 7> ChooseFontSize{};
    QLabel *Label3 = nullptr;
    QGroupBox *vbMultimedia = nullptr;
    std::array<ClickableLabel *, 5> vbPic{};
    std::array<QLabel *, 5> vbPicLabel{};
    ClickableLabel *Picture1 = nullptr;
    ClickableLabel *Picture2 = nullptr;
    QLabel *Label1 = nullptr, *vbSoundb = nullptr;
    QLabel *Label2 = nullptr, *vbVideob = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *vbGoTo = nullptr;
    QPushButton *vbShowYear = nullptr;
    QPushButton *vbEdit = nullptr;
    QPushButton *vbRefresh = nullptr;
    QPushButton *vbShowAllEntries = nullptr;
    QPushButton *Command3 = nullptr;
    QGroupBox *vbAllFrame = nullptr;
    QTreeWidget *vbAllList = nullptr;
};

} // namespace lv
