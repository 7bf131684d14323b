#pragma once
// The semi-final window: the semi-final of one contest year as a list of up
// to 40 rows by place, under the contest's header panel and logo, and an
// editor for the selected entry (four texts, the picture with its caption,
// the sound and the video). Save writes the entry's record in place; a
// picture, sound or video picked for it is copied into the country's folder
// under the year's semi-final name. An entry without a sound or video of its
// own plays the one of the country's final entry of the year.
#include "larkvale/views/ContestHeader.h"
#include "larkvale/model/ContestTable.h"
#include "database/Records.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMdiSubWindow;
class QLineEdit;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lv {

class LanguageTexts;

class SemiDetails : public QWidget {
    Q_OBJECT
public:
    // Builds everything for the year in LV().CurrentYear (the load).
    explicit SemiDetails(QWidget *parent = nullptr);

    // False when the list has no row (the opener then refuses the window).
    bool hasRows() const;
    // The window's year: the four characters of CurrentYear at load.
    QString year() const;
    const ContestTable &table() const { return table_; }
    // Selects the row of the country's entry of that record number (from
    // 1), scrolls it into view and shows it; false when no row holds it.
    bool selectEntry(const QString &country, int recordNo);

    // The procedures of the window.
    void FillScreen();
    void ShowEntries();
    void ShowDetails();

    QLabel *Label1;
    QFrame *Frame1;
    QLabel *Label2;
    QLabel *vbHeader;
    QTreeWidget *ListDetails;
    QLabel *Image1;
    QFrame *Shape3;
    QTreeWidget *SongList;
    QListWidget *RecordsNo; // hidden: the record number of each row, in row order
    QGroupBox *FrameDetails;
    QLabel *FlagImage;
    QGroupBox *vbInfo;
    QLabel *vbTitle, *vbArtist, *vbComposer, *vbLyrics;
    QLineEdit *vbTitleb, *vbArtistb, *vbComposerb, *vbLyricsb;
    QGroupBox *vbMultimedia;
    QLabel *vbPic; // the picture box; Tag: the picture's full path
    QTextEdit *vbPicLabel;
    QLabel *Picture1; // the sound box; Tag: the sound's full path
    QTextEdit *vbSoundb;
    QLabel *Picture2; // the video box; Tag: the video's full path
    QTextEdit *vbVideob;
    QToolButton *SaveButton;
    QToolButton *Command4;

    // The file a picture box stands for ("" for none).
    static QString tagOf(const QWidget *box);

public slots:
    void onSongListItemClicked(QTreeWidgetItem *item);
    void onSaveButtonClicked();
    void onCommand4Clicked();
    void onImage1Clicked();
    void onHeaderClicked();
    // Mouse button released over the picture, sound or video box.
    void onPicMouseUp(Qt::MouseButton button);
    void onSoundMouseUp(Qt::MouseButton button);
    void onVideoMouseUp(Qt::MouseButton button);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // How the sound or video box came by its file while the row is shown.
    enum class MediaState { None, Own, Borrowed, Picked, Removed };
    struct MediaBox {
        QLabel *box;
        QTextEdit *text;
        const char *yes, *no;
        QString addedTip, missingTip, removedTip, borrowedTip;
        MediaState state = MediaState::None;
    };

    void createControls();
    void loadTexts(const LanguageTexts &texts);
    void writeYear();
    void clearEditor();
    void showPicture(const QString &file);
    void borrowFinalMedia(const QString &country, int year);
    void mediaMouseUp(MediaBox &m, bool video, Qt::MouseButton button);
    void setMediaBox(MediaBox &m, bool present, const QString &tag, const QString &tip);
    QString selectedCountry() const;
    int selectedRow() const;
    void setSaveEnabled();
    bool copyIntoCountryFolder(const QString &country, const QString &source, const QString &targetName);
    // The database changed: a notice of this window's year rebuilds the
    // header and the list; an entry with unsaved changes stays in the editor
    // as the user left it (its save then finds that the record changed).
    void onDatabaseChanged(const QString &country, int year);
    // Selects the row of the entry (country, record number), else the row of
    // that index, without showing it in the editor.
    void selectEntry(const QString &country, int recordNo, int index);
    // True when the record on disk is still the one the editor showed; else
    // tells the user, offers to show it again and returns false.
    bool recordUnchangedSinceShown(const QString &country, int recordNo, const SemiSongRecord &now);

    ContestHeader header_;
    ContestTable table_;
    QString year_; // the four characters of CurrentYear at load
    MediaBox sound_, video_;
    bool filling_ = false;       // the boxes are being filled: their changes enable nothing
    bool holdEditor_ = false;    // the list is rebuilt under an entry being edited
    bool announcing_ = false;    // this window's own save is being announced
    SemiSongRecord shownRecord_; // the record as the editor read it
    QPointer<QMdiSubWindow> subWindow_;
};

} // namespace lv
