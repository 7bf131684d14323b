/*
 * The text is split into lines once in setPlainText, and the vertical scroll bar counts lines, not
 * pixels. Painting starts at the line the bar shows and stops at the bottom of the box, so unseen
 * lines are never laid out. Resize and font changes recompute the scroll range, since a page
 * depends on the box height and the line spacing.
 */
#include "larkvale/views/LyricsView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <climits>

namespace lv {
namespace {
// Wrapping anywhere breaks a long word instead of letting it run past the box's width.
constexpr int Flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;
constexpr int Margin = 4;
}

LyricsView::LyricsView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
}

void LyricsView::setPlainText(const QString &text)
{
    text_ = text;
    lines_ = text.split(QLatin1Char('\n'));
    // A text ending in a line break has no further line to show.
    if (lines_.size() > 1 && lines_.last().isEmpty())
        lines_.removeLast();
    // New text starts at the top.
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
}

void LyricsView::updateScrollRange()
{
    const int spacing = std::max(1, fontMetrics().lineSpacing());
    // For example, a height of 208, margins of 4 and a spacing of 20 give a page of 10 lines. The
    // range then lets the last page begin 10 lines before the end.
    const int page = std::max(1, (viewport()->height() - 2 * Margin) / spacing);
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - page));
}

void LyricsView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setFont(font());
    p.setPen(palette().color(QPalette::Text));
    const QFontMetrics fm(font());
    const int width = std::max(1, viewport()->width() - 2 * Margin);
    int y = Margin;
    for (int i = verticalScrollBar()->value(); i < lineCount() && y < viewport()->height(); ++i) {
        const QString &line = lines_.at(i);
        // An empty line takes one line spacing. Other lines are measured with wrapping inside an
        // almost unbounded height, so their full wrapped height counts.
        const int height =
            line.isEmpty() ? fm.lineSpacing() : fm.boundingRect(QRect(0, 0, width, INT_MAX / 2), Flags, line).height();
        if (!line.isEmpty())
            p.drawText(QRect(Margin, y, width, height), Flags, line);
        // Each line moves down at least one line spacing, even if its measured height is smaller.
        y += std::max(height, fm.lineSpacing());
    }
}

void LyricsView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollRange();
}

void LyricsView::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        updateScrollRange();
        viewport()->update();
    }
}

} // namespace lv
