/*
 * Rows sort numerically when both cells hold whole numbers and by locale-aware text otherwise. A
 * heading click sorts ascending, and a repeat click on the same column sorts descending.
 */
#include "larkvale/views/ListSorting.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace lv {

bool SortableItem::operator<(const QTreeWidgetItem &other) const
{
    // Outside a tree, column 0 is compared.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    bool a = false, b = false;
    const qlonglong x = text(column).toLongLong(&a);
    const qlonglong y = other.text(column).toLongLong(&b);
    // Only when both parse: "9" sorts before "10", but a number against a word falls back to text.
    if (a && b)
        return x < y;
    return text(column).localeAwareCompare(other.text(column)) < 0;
}

void sortOnHeadingClick(QTreeWidget *list)
{
    QHeaderView *header = list->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    QObject::connect(header, &QHeaderView::sectionClicked, list, [list](int column) {
        QHeaderView *h = list->header();
        // A click counts as a repeat only when the indicator is visible on this column in
        // ascending order; any other click sorts ascending.
        const bool again =
            h->isSortIndicatorShown() && list->sortColumn() == column && h->sortIndicatorOrder() == Qt::AscendingOrder;
        h->setSortIndicatorShown(true);
        list->sortItems(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

void clearHeadingSort(QTreeWidget *list)
{
    list->header()->setSortIndicatorShown(false);
}

} // namespace lv
