/*
 * Shows year categories and their series in one of two views held in a stacked layout: a Qt Charts
 * view for the 2D kinds and a hand-painted 3D view. The setters store their value and call
 * rebuild, except setTitle, which updates both views directly. rebuild either repaints the 3D view
 * or refills the QChart's series while keeping its three axes. valueRange gives both views the
 * same rounded value scale, and labelStep with labelled thins the year labels so they stay at
 * least MinLabelSpacing pixels apart. A left-button release inside either view becomes the clicked
 * signal.
 */
#include "larkvale/extras/ChartControl.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QValueAxis>

#include <cmath>

namespace lv {

namespace {
// Grey behind the chart, so that a white series shows.
const QColor ChartBackground(192, 192, 192);
// The plot area's colour; the 3D view darkens and lightens it for its floor and left wall.
const QColor PlotBackground(168, 168, 168);
// Year labels stand at least this far apart; the others are left out.
constexpr int MinLabelSpacing = 34;

// Picks the smallest of 1, 2, 5 … 100 categories whose span is at least MinLabelSpacing pixels.
// For example, 40 categories at 8 px each: 1×8 and 2×8 fall short, and 5×8 = 40 ≥ 34, so the step
// is 5. With one category or no width, every category is labelled; beyond 100 the step stays 100.
int labelStep(int categories, double widthPerCategory)
{
    if (categories <= 1 || widthPerCategory <= 0)
        return 1;
    for (int step : {1, 2, 5, 10, 20, 50, 100})
        if (step * widthPerCategory >= MinLabelSpacing)
            return step;
    return 100;
}

// Only categories whose label is a year multiple of the step get a label
// (every category when the labels are not years).
bool labelled(const QStringList &categories, int i, int step)
{
    bool isYear = false;
    const int year = categories.value(i).toInt(&isYear);
    // With step 5, the year 1995 is labelled and 1996 is not, whatever their index; labels that
    // are not years count by index, so index 0 is always labelled.
    return isYear ? year % step == 0 : i % step == 0;
}

// Returns pointers into the list passed in, which stay valid only while that list is unchanged.
QList<const ChartSeries *> shownSeries(const QList<ChartSeries> &series)
{
    QList<const ChartSeries *> out;
    for (const ChartSeries &s : series)
        if (s.lineShown)
            out << &s;
    return out;
}
} // namespace

// Spans every shown value and zero, rounded outward to a step of 1, 2, 5 or 10 times the power of
// ten at or below an eighth of the span. For values 3 to 87: low 0, high 87, raw 10.875, magnitude
// 10, step 20, giving 0 to 100 with 6 ticks.
ValueRange valueRange(const QList<ChartSeries> &series)
{
    // Starting both ends at 0 keeps zero inside the range whatever the values.
    double low = 0, high = 0;
    for (const ChartSeries *s : shownSeries(series))
        for (double v : s->values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // A span under 1, including no shown series at all, is widened to 10, so raw is never zero and
    // log10 stays finite; with no values the result is 0 to 10 in steps of 2.
    if (high - low < 1)
        high = low + 10;
    const double raw = (high - low) / 8;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    ValueRange r;
    r.low = std::floor(low / step) * step;
    r.high = std::ceil(high / step) * step;
    // Rounding absorbs floating error in the division; the +1 counts both ends.
    r.ticks = int(std::lround((r.high - r.low) / step)) + 1;
    return r;
}

// The 3D chart: the series stand one behind the other in depth over a floor
// and before a back wall with the value grid. Lines keep their order, the
// first in front; bars stand by height in each year, the shortest in front.
class Chart3DView : public QWidget {
public:
    // Reads all it draws from the ChartControl on each paint and holds no data of its own.
    explicit Chart3DView(const ChartControl *chart, QWidget *parent) : QWidget(parent), chart_(chart)
    {
        setObjectName(QStringLiteral("Chart3D"));
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const ChartControl *chart_;
};

// Paints back to front, so later shapes cover earlier ones: title and legend, walls and grid, year
// rules, the series row by row from the back, then labels.
void Chart3DView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ChartBackground);
    const QStringList cats = chart_->categories();
    const QList<const ChartSeries *> series = shownSeries(chart_->series());
    const bool bars = chart_->chartType() == ChartKind::Bar3D;
    // Same range as the 2D axes get; valueRange picks the shown series itself.
    const ValueRange range = valueRange(chart_->series());
    const QFontMetrics fm(font());

    // Title and legend.
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(font().pointSizeF() * 1.3);
    p.setFont(titleFont);
    p.setPen(Qt::black);
    const int titleH = QFontMetrics(titleFont).height();
    p.drawText(QRect(0, 6, width(), titleH), Qt::AlignCenter, chart_->title());
    p.setFont(font());
    int legendX = 10;
    const int legendY = 10 + titleH;
    for (const ChartSeries *s : series) {
        p.fillRect(QRect(legendX, legendY + 2, 10, 10), s->colour);
        p.drawRect(QRect(legendX, legendY + 2, 10, 10));
        p.drawText(legendX + 14, legendY + fm.ascent(), s->label);
        legendX += 14 + fm.horizontalAdvance(s->label) + 16;
    }

    // The front plane of the plot; the depth lies up and to the right.
    const int depthCount = std::max<int>(1, int(series.size()));
    const int n = std::max<int>(1, int(cats.size()));
    // Leaves room on the left for the rotated value title (one line high) and a value label as
    // wide as "-0000".
    const int left = 20 + fm.height() + fm.horizontalAdvance(QStringLiteral("-0000"));
    const int top = legendY + fm.height() + 8;
    const int bottom = height() - 2 * fm.height() - 16;
    const int right = width() - 16;
    // Each depth row takes 60% of a category's width, kept between 6 and 18 px; 400 px over 10
    // categories gives 24, clamped to 18.
    const double depthStep = std::clamp((right - left) / double(n) * 0.6, 6.0, 18.0);
    const double depth = depthStep * depthCount;
    // The front plane gives up the full depth on its right and top, so the rows shifted back by up
    // to depth still fit inside left..right and top..bottom.
    const QRectF front(left, top + depth, right - left - depth, bottom - top - depth);
    // A widget too small for a plot shows only the title and legend.
    if (front.width() < 10 || front.height() < 10)
        return;
    const double cw = front.width() / n;
    // Values outside the range are pinned to its edge; valueRange always makes high exceed low, so
    // the division is defined.
    auto yOf = [&](double v) {
        return front.bottom() -
               (std::clamp(v, range.low, range.high) - range.low) / (range.high - range.low) * front.height();
    };
    // The offset from the front plane to the back wall: right by depth and up by depth.
    const QPointF back(depth, -depth);

    // Back wall, floor and left wall, with the value grid.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(PlotBackground);
    p.drawRect(front.translated(back));
    p.setBrush(PlotBackground.darker(112));
    p.drawPolygon(
        QPolygonF{front.bottomLeft(), front.bottomRight(), front.bottomRight() + back, front.bottomLeft() + back});
    p.setBrush(PlotBackground.lighter(106));
    p.drawPolygon(QPolygonF{front.bottomLeft(), front.topLeft(), front.topLeft() + back, front.bottomLeft() + back});
    for (int t = 0; t < range.ticks; ++t) {
        const double v = range.low + (range.high - range.low) * t / std::max(1, range.ticks - 1);
        const double y = yOf(v);
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.drawLine(QPointF(front.left(), y), QPointF(front.left(), y) + back);
        p.drawLine(QPointF(front.left(), y) + back, QPointF(front.right(), y) + back);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - fm.height() / 2.0, front.left() - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v));
    }
    // The further flag: a rule between the years on the floor and back wall.
    if (chart_->yearRules()) {
        // Dotted rules on each boundary between categories, across the floor and up the back wall;
        // c starts at 1, so the outer edges get none.
        p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
        for (int c = 1; c < n; ++c) {
            const QPointF f(front.left() + c * cw, front.bottom());
            p.drawLine(f, f + back);
            p.drawLine(f + back, QPointF(f.x(), front.top()) + back);
        }
    }

    // The series, back to front. Lines keep their series' row in depth, the
    // first in front. Bars take their row year by year: the tallest stands
    // at the back and the shortest in front, so that no bar hides another.
    const int seriesCount = int(series.size());
    // Lines keep their series index as their row. For a bar, the row counts the nonzero bars that
    // are shorter, or equal and of an earlier series. With values 5, 3, 5 for series 0, 1, 2,
    // series 1 takes row 0, series 0 row 1 and series 2 row 2. Zero bars take no row, so the
    // others close up.
    auto depthRow = [&](int s, int c) {
        if (!bars)
            return s;
        const double v = c < series[s]->values.size() ? std::abs(series[s]->values[c]) : 0;
        int row = 0;
        for (int o = 0; o < seriesCount; ++o) {
            const double w = c < series[o]->values.size() ? std::abs(series[o]->values[c]) : 0;
            if (w == 0)
                continue; // no bar there
            if (w < v || (w == v && o < s))
                ++row; // a shorter bar, or an equal one of an earlier series, stands before it
        }
        return row;
    };
    // For lines only the series of that row draws; for bars every series is checked, year by year,
    // for a bar in that row.
    for (int row = seriesCount - 1; row >= 0; --row) {
        for (int s = 0; s < seriesCount; ++s) {
            if (!bars && s != row)
                continue;
            const ChartSeries &se = *series[s];
            const QColor face = se.colour;
            // Very light colours such as white are darkened a little instead of lightened, so
            // their top stays visible.
            const QColor topFace = face.lightness() > 200 ? face.darker(108) : face.lighter(140);
            const QColor side = face.darker(150);
            const double t = depthStep * 0.7;
            const QPointF thick(t, -t);
            // Shifts a row into depth by depthStep per row, plus a 15% margin from the row's
            // front.
            const QPointF off(depthStep * row + depthStep * 0.15, -(depthStep * row + depthStep * 0.15));
            p.setPen(QPen(face.lightness() < 60 ? QColor(80, 80, 80) : face.darker(200), 0.8));
            if (bars) {
                // Bars run from zero, or the range edge nearest it, to their value, so negative
                // bars hang down.
                const double base = yOf(std::clamp(0.0, range.low, range.high));
                for (int c = 0; c < se.values.size() && c < n; ++c) {
                    if (se.values[c] == 0 || depthRow(s, c) != row)
                        continue; // no bar: nothing stands above the floor
                    const double x0 = front.left() + c * cw + cw * 0.15 + off.x();
                    const double bw = cw * 0.7;
                    const double y1 = yOf(se.values[c]) + off.y();
                    const double y0 = base + off.y();
                    const QRectF f(QPointF(x0, std::min(y0, y1)), QPointF(x0 + bw, std::max(y0, y1)));
                    // Side, then top, then front, so the front face covers the inner edges of the
                    // other two.
                    p.setBrush(side);
                    p.drawPolygon(
                        QPolygonF{f.topRight(), f.topRight() + thick, f.bottomRight() + thick, f.bottomRight()});
                    p.setBrush(topFace);
                    p.drawPolygon(QPolygonF{f.topLeft(), f.topLeft() + thick, f.topRight() + thick, f.topRight()});
                    p.setBrush(face);
                    p.drawRect(f);
                }
                continue;
            }
            // A ribbon from year to year.
            for (int c = 0; c + 1 < se.values.size() && c + 1 < n; ++c) {
                const QPointF a(front.left() + (c + 0.5) * cw + off.x(), yOf(se.values[c]) + off.y());
                const QPointF b(front.left() + (c + 1.5) * cw + off.x(), yOf(se.values[c + 1]) + off.y());
                p.setBrush(b.y() < a.y() ? topFace : (b.y() > a.y() ? side : face));
                p.drawPolygon(QPolygonF{a, b, b + thick, a + thick});
            }
            // A one-value series has no band, so a flat piece half a category wide is drawn at its
            // centre.
            if (se.values.size() == 1) {
                const QPointF a(front.left() + 0.5 * cw + off.x(), yOf(se.values[0]) + off.y());
                p.setBrush(face);
                p.drawPolygon(QPolygonF{a - QPointF(cw / 4, 0), a + QPointF(cw / 4, 0), a + QPointF(cw / 4, 0) + thick,
                                        a - QPointF(cw / 4, 0) + thick});
            }
        }
    }

    // Year labels and the axis titles.
    p.setPen(Qt::black);
    // Uses the drawn category width, so labels thin out as the view narrows.
    const int step = labelStep(n, cw);
    for (int c = 0; c < cats.size(); ++c) {
        if (!labelled(cats, c, step))
            continue;
        const double x = front.left() + (c + 0.5) * cw;
        p.drawLine(QPointF(x, front.bottom()), QPointF(x, front.bottom() + 3));
        p.drawText(QRectF(x - 60, front.bottom() + 4, 120, fm.height()), Qt::AlignHCenter | Qt::AlignTop, cats[c]);
    }
    p.drawText(QRectF(front.left(), height() - fm.height() - 6, front.width(), fm.height()), Qt::AlignCenter,
               chart_->xAxisTitle());
    p.save();
    // The value title is rotated a quarter turn anticlockwise about a point left of the plot's
    // middle.
    p.translate(6 + fm.ascent(), front.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-front.height() / 2, -fm.ascent(), front.height(), fm.height()), Qt::AlignCenter,
               chart_->yAxisTitle());
    p.restore();
}

ChartControl::ChartControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MSChart1"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    chart_ = new QChart;
    chart_->setBackgroundBrush(ChartBackground);
    chart_->setPlotAreaBackgroundBrush(PlotBackground);
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->setBackgroundRoundness(0);
    chart_->legend()->setAlignment(Qt::AlignTop);
    QFont titleFont = chart_->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    chart_->setTitleFont(titleFont);
    view2D_ = new QChartView(chart_, this);
    view2D_->setObjectName(QStringLiteral("Chart2D"));
    view2D_->setRenderHint(QPainter::Antialiasing);
    view2D_->setFrameShape(QFrame::NoFrame);
    // The mouse events of a QChartView reach its viewport, so the filter goes there.
    view2D_->viewport()->installEventFilter(this);
    xAxis_ = new QCategoryAxis;
    // Each label stands at its category's value, which is the point where line series put that
    // year.
    xAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    yAxis_ = new QValueAxis;
    y2Axis_ = new QValueAxis;
    // Both value axes show whole numbers.
    for (QValueAxis *axis : {yAxis_, y2Axis_})
        axis->setLabelFormat(QStringLiteral("%d"));
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    chart_->addAxis(yAxis_, Qt::AlignLeft);
    // The right axis gets the same range, ticks and title as the left one, but no series is
    // attached to it; it repeats the scale.
    chart_->addAxis(y2Axis_, Qt::AlignRight);
    // The plot area takes its new size after the widget's resize: the labels
    // follow it then.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { updateYearLabels(); });
    // The filter turns clicks on the 3D view into clicked as well.
    view3D_ = new Chart3DView(this, this);
    view3D_->installEventFilter(this);
    stack_->addWidget(view2D_);
    stack_->addWidget(view3D_);
    // Sets up the axes and picks the current view before any data arrives.
    rebuild();
}

// Whichever view rebuild last made current.
QWidget *ChartControl::currentView() const
{
    return stack_->currentWidget();
}

void ChartControl::setChartType(ChartKind kind)
{
    kind_ = kind;
    rebuild();
}

void ChartControl::setYearRules(bool on)
{
    yearRules_ = on;
    rebuild();
}

void ChartControl::setTitle(const QString &title)
{
    // The 3D view reads title_ when it paints; the 2D chart takes it directly, and no series need
    // remaking.
    title_ = title;
    chart_->setTitle(title);
    view3D_->update();
}

void ChartControl::setXAxisTitle(const QString &title)
{
    xTitle_ = title;
    rebuild();
}

void ChartControl::setYAxisTitle(const QString &title)
{
    yTitle_ = title;
    rebuild();
}

void ChartControl::setData(const QStringList &categories, const QList<ChartSeries> &series)
{
    categories_ = categories;
    series_ = series;
    rebuild();
}

void ChartControl::setSeriesLineShown(int index, bool shown)
{
    // An index outside the series is ignored.
    if (index < 0 || index >= series_.size())
        return;
    series_[index].lineShown = shown;
    rebuild();
}

void ChartControl::rebuild()
{
    // The 3D view only needs a repaint from the current data; the 2D chart's series are rebuilt
    // before its view becomes current.
    if (is3D()) {
        stack_->setCurrentWidget(view3D_);
        view3D_->update();
    } else {
        rebuild2D();
        stack_->setCurrentWidget(view2D_);
    }
}

void ChartControl::rebuild2D()
{
    // The axes are made once and kept: axes removed from a chart leave their
    // labels behind on screen.
    chart_->removeAllSeries();
    chart_->setTitle(title_);
    const int n = std::max<int>(1, int(categories_.size()));
    xAxis_->setTitleText(xTitle_);
    xAxis_->setGridLineVisible(yearRules_);
    // Category i sits at value i, with half a category of margin on each side.
    xAxis_->setRange(-0.5, n - 0.5);
    const ValueRange range = valueRange(series_);
    for (QValueAxis *axis : {yAxis_, y2Axis_}) {
        axis->setRange(range.low, range.high);
        axis->setTickCount(range.ticks);
        axis->setTitleText(yTitle_);
    }
    // Forced, because the axis labels were not rebuilt for the new data even when the step and
    // categories compare equal.
    updateYearLabels(true);
    QCategoryAxis *x = xAxis_;
    QValueAxis *y = yAxis_;

    const QList<const ChartSeries *> shown = shownSeries(series_);
    // One bar series with one set per shown series, so the bars of a year stand side by side.
    if (kind_ == ChartKind::Bar2D) {
        auto *bars = new QBarSeries;
        for (const ChartSeries *s : shown) {
            auto *set = new QBarSet(s->label);
            set->setColor(s->colour);
            set->setBorderColor(s->colour);
            for (double v : s->values)
                set->append(v);
            bars->append(set);
        }
        // Bars fill 90% of the category width.
        bars->setBarWidth(0.9);
        chart_->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
    } else {
        for (const ChartSeries *s : shown) {
            auto *line = new QLineSeries;
            line->setName(s->label);
            line->setPen(QPen(s->colour, 2));
            // Point i is placed at x = i, under the label of category i.
            for (qsizetype i = 0; i < s->values.size(); ++i)
                line->append(double(i), s->values[i]);
            chart_->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
        }
    }
    // The legend is hidden when no series is shown.
    chart_->legend()->setVisible(!shown.isEmpty());
}

// Before the chart is laid out its plot width is 0, so 80% of the widget's width stands in for it.
// Labels are left as they are when the step and the categories are unchanged, unless forced. For
// example, 600 px over 30 categories gives 20 px each, and a step of 2 (2×20 = 40 ≥ 34).
void ChartControl::updateYearLabels(bool force)
{
    QCategoryAxis *x = xAxis_;
    const int n = std::max<int>(1, int(categories_.size()));
    const double plotWidth = chart_->plotArea().width() > 0 ? chart_->plotArea().width() : width() * 0.8;
    const int step = labelStep(n, plotWidth / n);
    if (!force && step == yearStep_ && labelledYears_ == categories_)
        return;
    yearStep_ = step;
    labelledYears_ = categories_;
    // Every old label goes first, so none is left from an earlier step or data set.
    for (const QString &label : x->categoriesLabels())
        x->remove(label);
    for (int i = 0; i < categories_.size(); ++i)
        if (labelled(categories_, i, step))
            x->append(categories_[i], i);
    // The first label's band starts at the axis's left edge, -0.5.
    x->setStartValue(-0.5);
}

void ChartControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateYearLabels();
}

bool ChartControl::eventFilter(QObject *watched, QEvent *event)
{
    // A click counts only on a left-button release inside the watched view, so a drag that ends
    // outside it is no click.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (me->button() == Qt::LeftButton && w && w->rect().contains(me->position().toPoint()))
            emit clicked();
    }
    // The event is passed on, not consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace lv
