#pragma once
// The lists of the views stand in the order they were filled; a click on a
// column heading sorts them by that column, a second click the other way, as
// a list view of the desktop does. Numbers sort as numbers.
#include <QTreeWidgetItem>

class QTreeWidget;

namespace lv {

// A row whose cells compare as numbers when both hold whole numbers.
class SortableItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

// Makes the headings of the list sort it on a click (rows: SortableItem).
void sortOnHeadingClick(QTreeWidget *list);
// Back to the order of filling: no sort indicator until the next click.
void clearHeadingSort(QTreeWidget *list);

} // namespace lv
