#pragma once
// The entry editor: changes (edit mode) or deletes (delete mode) the final
// entries of one country, with the media files of an entry and its lyrics.
// One editor at a time; it keeps the country, mode and record it shows for
// its whole life, so a later request from a card or a chooser brings the open
// editor to the front without changing what it works on.
#include "database/Records.h"
#include "larkvale/editor/LyricsForm.h"
#include "larkvale/shell/LV.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace lv {

class vbAddASong : public QDialog {
    Q_OBJECT
public:
    // The media rows of the window: pictures 1 to 5, then sound and video.
    enum { SoundRow = 5, VideoRow = 6, RowCount = 7 };

    // Opens the editor from the shared selection (EditCountry, EditEntryNo,
    // CountryAction), or brings the open one to the front unchanged.
    static vbAddASong *request();
    // The open editor, or nullptr.
    static vbAddASong *current();

    explicit vbAddASong(QWidget *parent = nullptr);
    ~vbAddASong() override;

    // Sets the captions from the language file.
    void LanguageText();

    QString country() const { return country_; }
    CountryAction mode() const { return mode_; }
    // Record number (from 1) of the entry shown; 0 while none is shown.
    int shownRecord() const { return recordNo_; }
    // The lyrics waiting to be saved with the entry (lines joined by '\n')
    // and the stored Year they belong to (0: none pending).
    QString pendingLyrics() const;
    int pendingLyricsYear() const { return lyricsYear_; }
    LyricsForm *lyricsWindow() const { return lyricsForm_; }

    // Event handlers (also reached by the tests).
    void onCommand1Clicked();
    void onSearchClicked();
    void onNextClicked();
    void onPreviousClicked();
    void onLyricsClicked();
    void onBrowseClicked(int row);
    void onCopyClicked(int row);
    void onRemoveClicked(int row);

    // The index in EntryText of a media row's name box (its description box
    // follows it).
    static int nameBoxOf(int row) { return 5 + 2 * row; }

    std::array<QLineEdit *, 21> EntryText{};

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildControls();
    // The records of the country's songs.lv2, read in one go; a missing file
    // sets *missing and gives none. A file too large to be an entries file is
    // reported and read as none.
    QList<SongRecord> readRecords(bool *missing = nullptr);
    // Shows the entry at record `number`, or, when that record holds none,
    // the nearest entry after it, else before it (`records` read this event).
    void showEntryNear(int number, const QList<SongRecord> &records);
    void showRecord(int number, const SongRecord &record);
    void updateStepButtons(const QList<SongRecord> &records);
    void OpenByOne();
    void save();
    void deleteEntry();
    // False, after telling the user and offering to show the stored entry,
    // when the record this window shows was changed or moved by another
    // window or program since it was read (`records`: the file as it is now).
    bool shownEntryUnchanged(const QList<SongRecord> &records, bool deleting);
    void offerStoredEntry(const QList<SongRecord> &records, bool deleting);
    // Before the question: false, after telling the user, when the entry
    // shown was changed by another writer or is no longer stored.
    bool shownEntryStillStored(int year, bool deleting);
    // Under the country's lock: reads the entries again and, when the entry
    // shown is still stored as shown, hands them and its record number to
    // `change`. False, after telling the user, when it was not.
    bool changeShownEntry(int year, bool deleting, const std::function<void(const QList<SongRecord> &, int)> &change);
    // The record the boxes describe, built on the record shown.
    SongRecord recordFromBoxes(int year, int points, int place) const;
    void setBox(int index, const QString &text);
    void dropPendingLyrics();
    // Before the editor moves to another entry: lyrics confirmed with OK and
    // not yet saved are saved (Yes) or dropped (No); false when the user
    // stays on the entry (Cancel) or the lyrics could not be written.
    bool settlePendingLyrics();
    bool isPictureRow(int row) const { return row < SoundRow; }

    QString country_;
    CountryAction mode_ = CountryAction::Edit;
    int recordNo_ = 0;   // record shown, 0 for none
    SongRecord shown_;   // the record shown (its reserved slot 0 is kept on save)
    int entryCount_ = 0; // entries in the file, counted at load and after each delete
    int lyricsYear_ = 0; // the stored Year the pending lyrics belong to
    QPointer<LyricsForm> lyricsForm_;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *vbWhat = nullptr;
    QGroupBox *vbSongDetails = nullptr;
    QGroupBox *vbNumericSong = nullptr;
    QGroupBox *vbMultimedia = nullptr;
    QLabel *vbYear = nullptr, *vbSong = nullptr, *vbArtist = nullptr, *vbComposer = nullptr, *vbLyrics = nullptr,
           *vbPoints = nullptr, *vbPlace = nullptr;
    std::array<QLabel *, RowCount> rowLabels{};          // vbPic1 .. vbPic5, vbSound, vbVideo
    std::array<QToolButton *, RowCount> browseButtons{}; // vbPicB_5 .. vbPicB_13, vbSoundB, vbVideoB
    std::array<QToolButton *, RowCount> removeButtons{}; // vbPicBDel_*, vbSoundBDel, vbVideoBDel
    std::array<QToolButton *, RowCount> copyButtons{};   // vbPicBCopy_*, vbSoundBCopy, vbVideoBCopy
    QPushButton *Command1 = nullptr;
    QPushButton *vbCancel = nullptr;
    QPushButton *vbSearch = nullptr;
    QPushButton *vbPrevious = nullptr;
    QPushButton *vbNext = nullptr;
    QPushButton *vbLyricsButton = nullptr;
    QPlainTextEdit *LyricsText = nullptr;
};

} // namespace lv
