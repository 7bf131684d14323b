#pragma once
// The go-to-year chooser of a country card: the stored years of the card's
// country in record order (a stored 1955 is listed as 1955, so the two 1956
// entries can be told apart). Choosing a year shows it in the card that
// opened the chooser; the chooser closes with that card.
#include <QDialog>
#include <QPointer>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace lv {

class SeeCountry;

class ChooseYear : public QDialog {
    Q_OBJECT
public:
    ChooseYear(SeeCountry *card, const QString &country);

    // Double click or Enter on an item: that year is chosen and the chooser closes.
    void chooseItem(QListWidgetItem *item);
    void done(int result) override;

private:
    QPointer<SeeCountry> card_;
    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr;
};

} // namespace lv
