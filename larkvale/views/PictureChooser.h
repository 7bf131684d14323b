#pragma once
// The shape that the country and contest choosers share: ten picture buttons
// in two rows of five, a scroll bar under them that pages through a hidden
// list, and a Cancel button. Button k shows list entry (value + k - 1),
// counted from 0; a button past the end of the list shows nothing.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <array>

namespace lv {

class PictureChooser : public QDialog {
    Q_OBJECT
public:
    std::array<QToolButton *, 10> Buttons{};
    QScrollBar *VScroll1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *vbCancel = nullptr;

    // The list entry that button k shows ("" past the end of the list).
    QString entryAt(int k) const;

protected:
    // buttonName: the name of the button array ("CountryButton", "YearButton").
    PictureChooser(const QString &windowName, const QString &buttonName, QWidget *parent);
    // The picture file of a list entry, "" when it has none.
    virtual QString pictureFor(const QString &entry) const = 0;
    virtual void onButtonClicked(int k) = 0;
    // Fills the ten buttons for the scroll bar's value.
    void fillButtons();
    // Shows the chooser modal or modeless over the main window.
    void showAs(bool modal);
    // Sets the list and the scroll bar's range for it, the value at 1.
    void setEntries(const QStringList &entries);
    // Widens the buttons so that every caption of the list shows whole.
    void fitButtonsToCaptions();

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The frame under the buttons where a chooser puts its own controls.
    QWidget *extras = nullptr;
};

} // namespace lv
