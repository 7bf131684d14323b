#pragma once
// The playlist builder: the sound files of every final and semi-final entry in
// a list of available songs, moved one by one, by country or by year into the
// playlist, which is written as an .m3u file (one full path a line, CR LF) and
// opened in the desktop's program for playlists or its media player. A modal
// dialog of the main window.
#include "database/FileResult.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace lv {

class Playlist : public QDialog {
    Q_OBJECT
public:
    // The caption of the second way of opening the playlist (in place of a
    // fixed Windows program): the desktop's media player.
    static constexpr const char *MediaPlayerCaption = "Desktop media player";
    // The name the save dialog proposes.
    static constexpr const char *ProposedName = "Larkvale Playlist";

    explicit Playlist(QWidget *parent = nullptr);

    // Fills AvailableSongs from the database and empties AddedSongs.
    void SearchForAllMusic();
    // Moves every row of AddedSongs back to AvailableSongs.
    void ResetLists();
    // Moves the available songs of a country, or of a stored year, to AddedSongs.
    void SearchCountry(const QString &whatCountry);
    void SearchYear(const QString &whatYear);

    // Commands (also reached by the tests).
    void onTransferSongClicked(int index);
    void onCountryChosen(int index);
    void onYearChosen(int index);
    void onOKButtonClicked();

    QLabel *Label1;
    QLabel *Label2;
    QTreeWidget *AvailableSongs;
    QTreeWidget *AddedSongs;
    std::array<QPushButton *, 2> TransferSong{};
    QGroupBox *vbOptions;
    std::array<QRadioButton *, 3> PlaylistOptions{}; // elements 1 and 2
    QComboBox *Combo1;
    QComboBox *Combo2;
    QGroupBox *Frame1;
    std::array<QRadioButton *, 2> UsingChoice{};
    QPushButton *OKButton;
    QPushButton *Command1;

private:
    void moveRow(QTreeWidget *from, int row, QTreeWidget *to);
    void moveSelected(QTreeWidget *from, QTreeWidget *to);
    // Moves every available song whose text in the column equals the value.
    void moveMatching(int column, const QString &value);
    void sortList(QTreeWidget *list);
    void onHeaderClicked(QTreeWidget *list, int column);
    void updateButtons();
    // Writes the playlist through a temporary file; a failure carries the
    // reason when it could not be written.
    FileResult writePlaylist(const QString &file);
};

} // namespace lv
