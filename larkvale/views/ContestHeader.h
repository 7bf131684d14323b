#pragma once
// The header of the contest and semi-final windows: the coloured panel with
// the ordinal title, the year with the host city and the five host-data rows
// of hosts.lvd (folded at first, a click unfolds it), and the contest logo
// beside it, which a click opens.
#include <QColor>
#include <QRect>
#include <QString>

class QFrame;
class QObject;
class QLabel;
class QTreeWidget;
class QWidget;

namespace lv {

class LanguageTexts;

struct ContestHeader {
    QFrame *Frame1 = nullptr;
    QLabel *Label2 = nullptr;   // the ordinal title
    QLabel *vbHeader = nullptr; // year and host city
    QTreeWidget *ListDetails = nullptr;
    QLabel *Image1 = nullptr; // the logo; its tooltip holds the file's path

    // Makes the controls in `parent`: the panel and the logo at the given
    // places (twips), the panel in `background` with the header text in
    // `headerColor`.
    static ContestHeader create(QWidget *parent, const QRect &frameTwips, const QRect &logoTwips,
                                const QColor &background, const QColor &headerColor);

    // The five host-data rows with their language texts and ":"; the panel folded.
    void setUpHostRows(const LanguageTexts &texts);
    // The title (the contest's English ordinal and `titleSuffix`), the year
    // with the city in upper case and the five values, from the last line of
    // hosts.lvd for the year; left as they are when there is none.
    void fillHostData(const QString &year, const QString &titleSuffix);
    // LOGOS\<year>.gif, else LOGOS\<year>.jpg, when one can be read.
    void loadLogo(const QString &year);
    // Folds the panel when it is unfolded, else unfolds it.
    void toggle();
    bool isHeaderControl(const QObject *o) const;
    // Opens the logo in the picture viewer or the desktop's program.
    void openLogo(QWidget *owner) const;
};

} // namespace lv
