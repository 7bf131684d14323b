#pragma once
// The multimedia browser: every picture, sound and video file that the final
// entries of the database refer to, one row per file (at most 600), by the
// kinds ticked. A row's file opens in the picture viewer, the internal player
// or the desktop's program; its entry opens in a new country card. One window
// at a time, a child of the main window's document area.
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace lv {

class ViewMultimedia : public QWidget {
    Q_OBJECT
public:
    // The rows a search lists at most.
    static constexpr int MaxRows = 600;

    explicit ViewMultimedia(QWidget *parent = nullptr);

    // Shows the browser: a new one in the document area, or the open one
    // brought forward unchanged. Returns it.
    static ViewMultimedia *showBrowser();

    // Fills List1 from the database by the kinds ticked (the search button's
    // work after the list was emptied).
    void SearchForMultimedia();

    // Commands (also reached by the tests).
    void onSearchClicked();
    void onOpenFile();
    void onOpenEntry();

    // The values kept for a row: the country, the file's full path, the
    // record's stored Year and the kind ("Picture", "Sound", "Video").
    static QString rowCountry(const QTreeWidgetItem *row);
    static QString rowFile(const QTreeWidgetItem *row);
    static int rowYear(const QTreeWidgetItem *row);
    static QString rowKind(const QTreeWidgetItem *row);

    QCheckBox *ViewPics;
    QCheckBox *ViewSounds;
    QCheckBox *ViewVideos;
    QPushButton *SearchButton;
    QPushButton *Command1;
    QLabel *Label1;
    QTreeWidget *List1;
    QStatusBar *StatusBar1;
    QMenu *vbChoices;
    QAction *vbMultimedia;
    QAction *vbContest;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onHeaderClicked(int column);
    void setColumnWidths();

    int sortColumn_ = -1;
    bool descending_ = true;
};

} // namespace lv
