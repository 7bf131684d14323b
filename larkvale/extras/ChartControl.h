#pragma once
// The chart of the chart windows: one category per year along the X axis,
// one named and coloured series per country, a chart title and axis titles,
// drawn as a 2D line or bar chart (Qt Charts) or as a 3D line or bar chart
// (drawn in perspective, each series on its own row in depth). A click on the
// chart is reported by clicked().
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QStackedLayout;

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;
QT_END_NAMESPACE

namespace lv {

// The codes of the chart types.
enum class ChartKind { Bar3D = 0, Bar2D = 1, Line3D = 2, Line2D = 3 };

struct ChartSeries {
    QString label;
    QColor colour;
    bool lineShown = true;
    QList<double> values; // one per category
    bool operator==(const ChartSeries &) const = default;
};

class Chart3DView;

class ChartControl : public QWidget {
    Q_OBJECT
public:
    explicit ChartControl(QWidget *parent = nullptr);

    void setChartType(ChartKind kind);
    ChartKind chartType() const { return kind_; }
    bool is3D() const { return kind_ == ChartKind::Bar3D || kind_ == ChartKind::Line3D; }
    // The further display flag of bar charts: a rule between the years.
    void setYearRules(bool on);
    bool yearRules() const { return yearRules_; }

    void setTitle(const QString &title);
    QString title() const { return title_; }
    void setXAxisTitle(const QString &title);
    QString xAxisTitle() const { return xTitle_; }
    // The Y axis and the second Y axis (at the right) carry the same title.
    void setYAxisTitle(const QString &title);
    QString yAxisTitle() const { return yTitle_; }

    // The categories with their labels and the series drawn over them.
    void setData(const QStringList &categories, const QList<ChartSeries> &series);
    QStringList categories() const { return categories_; }
    const QList<ChartSeries> &series() const { return series_; }
    void setSeriesLineShown(int index, bool shown);

    // The 2D chart as drawn (for a look at what is shown).
    QChart *chart2D() const { return chart_; }
    // The widget that shows the chart now.
    QWidget *currentView() const;

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void rebuild2D();
    // Labels every year that is a multiple of a step chosen for the plot's
    // width; runs again whenever the plot area changes (a zoom, a resize), so
    // that the labels never crowd into cut texts. force: after new data.
    void updateYearLabels(bool force = false);

    ChartKind kind_ = ChartKind::Line2D;
    bool yearRules_ = false;
    QString title_, xTitle_, yTitle_;
    QStringList categories_;
    QList<ChartSeries> series_;

    QStackedLayout *stack_;
    QChartView *view2D_;
    QChart *chart_;
    QCategoryAxis *xAxis_;
    QValueAxis *yAxis_, *y2Axis_;
    Chart3DView *view3D_;
    int yearStep_ = 0;          // the step of the labels shown
    QStringList labelledYears_; // the categories the labels were made for
};

// The value range that both kinds of chart show: from the lowest value (or
// 0) to the highest (or 0), widened to round numbers.
struct ValueRange {
    double low = 0, high = 1;
    int ticks = 2;
};
ValueRange valueRange(const QList<ChartSeries> &series);

} // namespace lv
