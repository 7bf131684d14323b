#pragma once
// The database search: entries of all finals or of all semi-finals whose
// title, artist, composer or lyricist hold a text. It lists at most 200 hits
// and opens the country card at a final's hit, or the semi-final window of a
// semi-final hit's year.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace lv {

constexpr int MaxSearchHits = 200;

struct SearchOptions {
    QString text;
    std::array<bool, 4> fields{true, true, true, true}; // title, artist, composer, lyricist
    bool wholeWords = false;
    bool caseSensitive = false;
    bool semiFinals = false;
};

struct SearchHit {
    QString country;
    int year = 0; // as stored (1955 for the first 1956 song)
    QString title, artist, composer, lyricist;
    int recordNo = 0; // the entry's record in its country's file, from 1
};

// Whether the text counts as found in a field's full 40 characters (filling
// blanks included): only its first occurrence is looked at; with whole words
// it counts only when a blank or the field's edge stands on both sides.
bool fieldMatches(const QString &field, const QString &text, bool wholeWords, bool caseSensitive);

// Scans every listed country's songs.lv2 (or semisongs.lv2) once, in list
// order and record order, and gives at most `limit` hits (one per entry).
// `step` is called once per country whose file exists.
std::vector<SearchHit> searchEntries(const SearchOptions &options, const QStringList &countries,
                                     const std::function<void()> &step = {}, int limit = MaxSearchHits,
                                     QStringList *damaged = nullptr);

class SearchForm : public QWidget {
    Q_OBJECT
public:
    explicit SearchForm(QWidget *parent = nullptr);

    // The main window's search command: shows the one search window (made
    // when needed) in front, with the focus in the text box.
    static bool showSearch();
    static SearchForm *current();

    QLabel *vbExplain;
    QLineEdit *Text2;
    std::array<QCheckBox *, 4> SearchFields{};
    QCheckBox *SearchFieldsAll;
    QCheckBox *ListWholeWords;
    QCheckBox *CaseSensitive;
    QGroupBox *Options;
    std::array<QRadioButton *, 2> OptionsSemi{}; // 0: semi-finals, 1: finals
    QPushButton *vbSearch3;
    QPushButton *vbCancel;
    QTreeWidget *List1;
    QStatusBar *StatusBar1;

    // The hits of the last search, in row order.
    const std::vector<SearchHit> &results() const { return results_; }

public slots:
    void onSearchClicked();
    void onOpenHit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSearchFieldsAllClicked();
    void onSearchFieldClicked(int i);

    std::vector<SearchHit> results_;
    bool searched_ = false; // after the first search Enter no longer searches
};

} // namespace lv
