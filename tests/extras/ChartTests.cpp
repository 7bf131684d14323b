// The chart window as the user sees it: the values of each country's series
// (absent years, the 1956 pair, records out of order, entries without a
// place), the slots with their fixed colours, the place and points charts,
// the four chart types, zooming with the scroll bars, and the full-screen
// copy.
#include "larkvale/extras/ChartData.h"
#include "larkvale/extras/GraphR.h"
#include "larkvale/extras/RegisterExtras.h"
#include "tests/extras/ExtrasTestSupport.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"

#include <QAbstractScrollArea>
#include <QBarSeries>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QBarSet>
#include <QCheckBox>
#include <QChart>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

using namespace lv;
using lvtest::song;

namespace {

// Where the user's clicks on a chart land.
QWidget *clickArea(ChartControl *chart)
{
    QWidget *view = chart->currentView();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(view))
        return area->viewport();
    return view;
}

// Values of a year-by-year list from 1957, absent years filled in.
QList<double> yearly(int currentYear, double absent, const QMap<int, double> &given)
{
    QList<double> v;
    for (int y = FirstChartedYear; y <= currentYear; ++y)
        v << given.value(y, absent);
    return v;
}

// The values and the colour of a drawn line series.
struct DrawnLine {
    QString name;
    QColor colour;
    QList<double> values;
};
QList<DrawnLine> drawnLines(QChart *chart)
{
    QList<DrawnLine> out;
    for (QAbstractSeries *s : chart->series()) {
        auto *line = qobject_cast<QLineSeries *>(s);
        if (!line)
            continue;
        DrawnLine d{line->name(), line->pen().color(), {}};
        for (const QPointF &p : line->points())
            d.values << p.y();
        out << d;
    }
    return out;
}

TEST(ChartValues, EachYearGetsItsEntryOrTheAbsentValue)
{
    lvtest::TempProgramFolder folder;
    lvtest::write1956Pair("Aland");
    // the pair is records 1 and 2; then 1957, 1959, an empty record, 1960
    // without a place, 1963 with place 0
    lvtest::writeSongs("Aland", {{1, song(1955, "First", {}, 3, 2)},
                                 {2, song(1956, "Second", {}, 4, 1)},
                                 {3, song(1957, "A", {}, 100, 3)},
                                 {4, song(1959, "B", {}, 200, 1)},
                                 {6, song(1960, "C", {}, 5, PlaceNotPlaced)},
                                 {7, song(1963, "D", {}, 9, 0)}});
    EXPECT_EQ(chartValues("Aland", ChartMode::Place, 1965), yearly(1965, -25, {{1957, -3}, {1959, -1}}));
    EXPECT_EQ(chartValues("Aland", ChartMode::Points, 1965),
              yearly(1965, 0, {{1957, 100}, {1959, 200}, {1960, 5}, {1963, 9}}));

    // A record out of order or a second one of a year is passed over; later
    // years are still charted. A record after the current year is not.
    lvtest::writeSongs("Borduria", {{1, song(1957, "A", {}, 10, 4)},
                                    {2, song(1960, "B", {}, 20, 6)},
                                    {3, song(1959, "late", {}, 30, 7)},
                                    {4, song(1960, "again", {}, 40, 8)},
                                    {5, song(1961, "C", {}, 50, 2)},
                                    {6, song(1970, "future", {}, 60, 1)}});
    EXPECT_EQ(chartValues("Borduria", ChartMode::Place, 1965), yearly(1965, -25, {{1957, -4}, {1960, -6}, {1961, -2}}));
    EXPECT_EQ(chartValues("Borduria", ChartMode::Points, 1965), yearly(1965, 0, {{1957, 10}, {1960, 20}, {1961, 50}}));

    // No file, an empty line or a name that is no country: absent throughout.
    for (const char *name : {"Nowhere", "", "../Aland"})
        EXPECT_EQ(chartValues(QString::fromLatin1(name), ChartMode::Place, 1960), QList<double>(4, -25)) << name;
    EXPECT_EQ(chartYears(1960), (QStringList{"1957", "1958", "1959", "1960"}));
}

class Charts : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        writeLanguage(lvtest::shippedLanguageFile());
        registerExtras();
        year = QDate::currentDate().year();
        lvtest::writeCountries({"Aland", "Borduria", "", "Cordia"});
        lvtest::writeSongs("Aland", {{1, song(1957, "A1", {}, 12, 3)},
                                     {2, song(1959, "A2", {}, 30, 1)},
                                     {3, song(1960, "A3", {}, 7, 9)}});
        lvtest::writeSongs("Borduria", {{1, song(2004, "B1", {}, 150, 5)}, {2, song(2005, "B2", {}, 0, 24)}});
        // Cordia has no entry file
    }

    GraphR *open()
    {
        EXPECT_TRUE(WindowRegistry::runCommand(RegistryCommand::GraphR));
        GraphR *w = GraphR::current();
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    static void choose(GraphR *w, int slot, const QString &country, bool tick = true)
    {
        w->Combo1[size_t(slot)]->setCurrentIndex(w->Combo1[size_t(slot)]->findText(country));
        if (tick)
            w->Check[size_t(slot)]->setChecked(true);
    }

    // Aland in slot 0, Borduria in slot 2, Cordia in slot 4.
    GraphR *openWithThree()
    {
        GraphR *w = open();
        if (!w)
            return nullptr;
        choose(w, 0, "Aland");
        choose(w, 2, "Borduria");
        choose(w, 4, "Cordia");
        return w;
    }

    int year = 0;
};

TEST_F(Charts, AtLoadTheChartIsEmptyAndOnlyTheCountryListsWork)
{
    GraphR *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Larkvale: Charts");
    EXPECT_EQ(w->Combo1[3]->count(), 4); // every line of the list, the empty one too
    EXPECT_EQ(w->Combo1[3]->currentIndex(), -1);
    EXPECT_EQ(w->MSChart1->categories(), QStringList{"Choose a Country"});
    EXPECT_EQ(w->MSChart1->xAxisTitle(), "Year");
    EXPECT_EQ(w->MSChart1->yAxisTitle(), "Place");
    EXPECT_TRUE(w->WhatKind[0]->isChecked());
    EXPECT_EQ(w->WhatKind[2]->text(), "3D Line Chart");
    EXPECT_FALSE(w->WhatKind[1]->isEnabled());
    EXPECT_FALSE(w->WhatKind[3]->isEnabled());
    for (QWidget *c :
         std::initializer_list<QWidget *>{w->vbMode1, w->vbMode2, w->vbZoomIn, w->vbZoomOut, w->ChartBorder})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w->HScroll1->isVisible());
    EXPECT_EQ(w->MSChart1->geometry(), QRect(QPoint(0, 0), w->ChartBorder->size()));
    // The menu brings the same window forward.
    EXPECT_EQ(open(), w);
}

TEST_F(Charts, ThreeCountriesGiveTheirSeriesInTheirSlotColours)
{
    GraphR *w = openWithThree();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->seriesCount(), 3);
    EXPECT_EQ(w->MSChart1->categories().first(), "1957");
    EXPECT_EQ(w->MSChart1->categories().last(), QString::number(year));
    const QList<double> aland = yearly(year, -25, {{1957, -3}, {1959, -1}, {1960, -9}});
    const QList<double> borduria = yearly(year, -25, {{2004, -5}, {2005, -24}});
    const QList<DrawnLine> lines = drawnLines(w->MSChart1->chart2D());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].name, "Aland");
    EXPECT_EQ(lines[0].colour, QColor(0, 0, 255));
    EXPECT_EQ(lines[0].values, aland);
    EXPECT_EQ(lines[1].name, "Borduria");
    EXPECT_EQ(lines[1].colour, QColor(255, 255, 255));
    EXPECT_EQ(lines[1].values, borduria);
    EXPECT_EQ(lines[2].name, "Cordia");
    EXPECT_EQ(lines[2].colour, QColor(0, 0, 0));
    EXPECT_EQ(lines[2].values, QList<double>(aland.size(), -25));
    EXPECT_TRUE(w->vbMode2->isEnabled());
    EXPECT_TRUE(w->ChartBorder->isEnabled());

    // The points chart: absent years at 0; bars may be chosen now.
    w->vbMode2->click();
    EXPECT_EQ(w->MSChart1->title(), "Points in the final, year by year");
    EXPECT_EQ(w->MSChart1->yAxisTitle(), "Points");
    EXPECT_EQ(drawnLines(w->MSChart1->chart2D())[0].values, yearly(year, 0, {{1957, 12}, {1959, 30}, {1960, 7}}));
    EXPECT_TRUE(w->WhatKind[3]->isEnabled());
    w->WhatKind[3]->click();
    EXPECT_EQ(w->MSChart1->chartType(), ChartKind::Bar3D);
    EXPECT_TRUE(w->MSChart1->yearRules());
    EXPECT_EQ(w->MSChart1->currentView()->objectName(), "Chart3D");

    // Back to the place chart: 2D line, no bars.
    w->vbMode1->click();
    EXPECT_TRUE(w->WhatKind[0]->isChecked());
    EXPECT_EQ(w->MSChart1->chartType(), ChartKind::Line2D);
    EXPECT_FALSE(w->MSChart1->yearRules());
    EXPECT_FALSE(w->WhatKind[1]->isEnabled());
    EXPECT_EQ(w->MSChart1->title(), "Place in the final, year by year");
    EXPECT_EQ(drawnLines(w->MSChart1->chart2D())[0].values, aland);
}

TEST_F(Charts, ANewCountryInATickedSlotKeepsTheSlotColour)
{
    GraphR *w = openWithThree();
    ASSERT_NE(w, nullptr);
    choose(w, 0, "Borduria", false);
    const QList<DrawnLine> lines = drawnLines(w->MSChart1->chart2D());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].name, "Borduria");
    EXPECT_EQ(lines[0].colour, QColor(0, 0, 255));
    // A slot whose box is not ticked is not drawn.
    w->Check[4]->setChecked(false);
    choose(w, 4, "Aland", false);
    EXPECT_EQ(drawnLines(w->MSChart1->chart2D()).size(), 2);
}

TEST_F(Charts, UntickingTheLastBoxEmptiesTheChartAndResetsTheChoices)
{
    GraphR *w = open();
    ASSERT_NE(w, nullptr);
    choose(w, 1, "Aland");
    w->vbMode2->click();
    w->WhatKind[1]->click();
    EXPECT_EQ(w->MSChart1->chartType(), ChartKind::Bar2D);
    w->Check[1]->setChecked(false);
    EXPECT_EQ(w->seriesCount(), 0);
    EXPECT_TRUE(w->WhatKind[0]->isChecked());
    EXPECT_EQ(w->MSChart1->chartType(), ChartKind::Line2D);
    EXPECT_FALSE(w->WhatKind[1]->isEnabled());
    EXPECT_FALSE(w->WhatKind[3]->isEnabled());
    EXPECT_FALSE(w->vbMode1->isEnabled());
    EXPECT_FALSE(w->vbZoomIn->isEnabled());
    EXPECT_TRUE(drawnLines(w->MSChart1->chart2D()).isEmpty());
    // The chart opens no full-screen copy now.
    QTest::mouseClick(clickArea(w->MSChart1), Qt::LeftButton);
    w->onChartClicked();
    EXPECT_EQ(w->fullScreenCopy(), nullptr);
}

TEST_F(Charts, ZoomDoublesTheChartTwiceAndScrollBarsMoveIt)
{
    GraphR *w = openWithThree();
    ASSERT_NE(w, nullptr);
    const QSize area = w->ChartBorder->size();
    // At the area's size Zoom Out does nothing.
    w->vbZoomOut->click();
    EXPECT_EQ(w->MSChart1->size(), area);
    EXPECT_FALSE(w->HScroll1->isVisible());

    w->vbZoomIn->click();
    EXPECT_EQ(w->MSChart1->size(), area * 2);
    EXPECT_TRUE(w->vbZoomIn->isEnabled());
    w->vbZoomIn->click();
    EXPECT_EQ(w->MSChart1->size(), area * 4);
    EXPECT_FALSE(w->vbZoomIn->isEnabled());
    EXPECT_TRUE(w->vbZoomOut->isEnabled());
    EXPECT_TRUE(w->HScroll1->isVisible());
    EXPECT_TRUE(w->VScroll1->isVisible());
    // maxima in steps of 100 twips (15 twips a pixel)
    EXPECT_EQ(w->HScroll1->maximum(), qRound(3.0 * area.width() * 15 / 100));
    EXPECT_EQ(w->VScroll1->maximum(), qRound(3.0 * area.height() * 15 / 100));
    EXPECT_EQ(w->HScroll1->value(), 0);
    w->HScroll1->setValue(30);
    w->VScroll1->setValue(15);
    EXPECT_EQ(w->MSChart1->pos(), QPoint(-200, -100));

    w->vbZoomOut->click();
    EXPECT_EQ(w->MSChart1->size(), area * 2);
    EXPECT_EQ(w->MSChart1->pos(), QPoint(0, 0));
    EXPECT_TRUE(w->HScroll1->isVisible());
    w->vbZoomOut->click();
    EXPECT_EQ(w->MSChart1->size(), area);
    EXPECT_FALSE(w->HScroll1->isVisible());
    EXPECT_FALSE(w->VScroll1->isVisible());
    EXPECT_FALSE(w->vbZoomOut->isEnabled());
    EXPECT_TRUE(w->vbZoomIn->isEnabled());
}

TEST_F(Charts, TheFullScreenCopyShowsTheSameChart)
{
    GraphR *w = openWithThree();
    ASSERT_NE(w, nullptr);
    w->vbMode2->click();
    QTest::mouseClick(clickArea(w->MSChart1), Qt::LeftButton, {}, QPoint(100, 100));
    GraphMax *copy = w->fullScreenCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(copy));
    EXPECT_EQ(copy->windowTitle(), "Chart Maximized");
    EXPECT_TRUE(copy->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(copy->MSChart1->size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_EQ(copy->MSChart1->title(), w->MSChart1->title());
    EXPECT_EQ(copy->MSChart1->yAxisTitle(), "Points");
    EXPECT_EQ(copy->MSChart1->xAxisTitle(), "Year");
    EXPECT_EQ(copy->MSChart1->categories(), w->MSChart1->categories());
    EXPECT_EQ(copy->MSChart1->chartType(), ChartKind::Line2D);
    const QList<DrawnLine> small = drawnLines(w->MSChart1->chart2D());
    const QList<DrawnLine> big = drawnLines(copy->MSChart1->chart2D());
    ASSERT_EQ(big.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(big[i].name, small[i].name);
        EXPECT_EQ(big[i].colour, small[i].colour);
        EXPECT_EQ(big[i].values, small[i].values);
    }
    QPointer<GraphMax> guard = copy;
    QTest::mouseClick(clickArea(copy->MSChart1), Qt::LeftButton, {}, QPoint(50, 50));
    QTRY_VERIFY(guard.isNull());

    // A 3D bar chart is copied as such.
    w->WhatKind[3]->click();
    w->onChartClicked();
    ASSERT_NE(w->fullScreenCopy(), nullptr);
    EXPECT_EQ(w->fullScreenCopy()->MSChart1->chartType(), ChartKind::Bar3D);
    EXPECT_TRUE(w->fullScreenCopy()->MSChart1->yearRules());
    EXPECT_EQ(w->fullScreenCopy()->MSChart1->series(), w->MSChart1->series());
    guard = w->fullScreenCopy();
    QTest::keyClick(guard, Qt::Key_Escape);
    QTRY_VERIFY(guard.isNull());
}

// The 3D charts are drawn: every series shows in its colour. The pictures
// are kept in the build folder for a look (chart-3d-bars.png, ...).
TEST_F(Charts, ThreeDimensionalChartsShowEverySeriesInItsColour)
{
    lvtest::writeSongs("Cordia", {{1, song(1990, "C1", {}, 80, 2)}, {2, song(2000, "C2", {}, 60, 4)}});
    GraphR *w = openWithThree();
    ASSERT_NE(w, nullptr);
    w->vbMode2->click();
    const struct {
        int option;
        const char *file;
    } kinds[] = {{3, "chart-3d-bars.png"}, {2, "chart-3d-lines.png"}};
    for (const auto &k : kinds) {
        w->WhatKind[size_t(k.option)]->click();
        QApplication::processEvents();
        w->grab().save(lvtest::lookFile(QString::fromLatin1(k.file)));
        const QImage chart = w->MSChart1->grab().toImage();
        // Below the title and the legend (the texts are black: the black
        // series is not told apart from them here).
        for (const QColor &c : {QColor(0, 0, 255), QColor(255, 255, 255)}) {
            int found = 0;
            for (int y = chart.height() / 4; y < chart.height(); ++y)
                for (int x = 0; x < chart.width(); ++x)
                    found += chart.pixelColor(x, y) == c;
            EXPECT_GT(found, 100) << k.file << " " << c.name().toStdString();
        }
    }

    // The 2D bars: one set per country, in its colour, with its values.
    w->WhatKind[1]->click();
    QApplication::processEvents();
    w->grab().save(lvtest::lookFile(QStringLiteral("chart-2d-bars.png")));
    const QList<QAbstractSeries *> drawn = w->MSChart1->chart2D()->series();
    ASSERT_EQ(drawn.size(), 1);
    auto *bars = qobject_cast<QBarSeries *>(drawn[0]);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 3);
    EXPECT_EQ(bars->barSets()[1]->label(), "Borduria");
    EXPECT_EQ(bars->barSets()[1]->color(), QColor(255, 255, 255));
    EXPECT_EQ(bars->barSets()[2]->at(1990 - FirstChartedYear), 80);
}

// The year labels of the 2D chart as drawn under its plot area.
QStringList shownYearLabels(ChartControl *chart)
{
    QStringList out;
    const QRectF plot = chart->chart2D()->plotArea();
    for (QGraphicsItem *item : chart->chart2D()->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        const QPointF at = text->mapToScene(text->boundingRect().center());
        if (at.y() > plot.bottom() && at.y() < plot.bottom() + 40 && !text->toPlainText().isEmpty() &&
            text->toPlainText() != chart->xAxisTitle())
            out << text->toPlainText();
    }
    return out;
}

TEST_F(Charts, YearLabelsStayWholeAfterZoomingInAndOut)
{
    GraphR *w = openWithThree();
    ASSERT_NE(w, nullptr);
    w->vbMode2->click();
    auto settled = [&] {
        // The plot area takes its size after the widget's: wait until the
        // labels stop changing.
        QStringList last;
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(50);
            const QStringList now = shownYearLabels(w->MSChart1);
            if (!now.isEmpty() && now == last)
                return now;
            last = now;
        }
        return last;
    };
    const QRegularExpression wholeYear(QStringLiteral("^(19|20)\\d\\d$"));
    const char *steps[] = {"at load", "zoom in", "zoom in again", "zoom out", "zoom out again"};
    // The two charts drawn in 2D: lines and bars (the 3D ones draw their own
    // labels).
    for (int kind : {0, 1}) {
        w->WhatKind[size_t(kind)]->click();
        // The labels read are those of the chart on screen.
        ASSERT_EQ(w->MSChart1->currentView()->objectName(), "Chart2D");
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(w->WhatKind[size_t(kind)]->text().toStdString() + ", " + steps[step]);
            if (step == 1 || step == 2)
                w->vbZoomIn->click();
            else if (step > 2)
                w->vbZoomOut->click();
            const QStringList labels = settled();
            ASSERT_GE(labels.size(), 3);
            for (const QString &label : labels)
                EXPECT_TRUE(wholeYear.match(label).hasMatch())
                    << label.toStdString() << " among " << labels.join(' ').toStdString();
        }
    }
}

TEST_F(Charts, ThreeDimensionalBarsLeaveEverySeriesInView)
{
    ChartControl chart;
    chart.resize(700, 450);
    chart.setChartType(ChartKind::Bar3D);
    const QColor tall(255, 0, 0), shortOne(0, 0, 255), middle(0, 160, 0);
    QStringList years;
    for (int y = 1990; y < 2000; ++y)
        years << QString::number(y);
    chart.setData(years, {{"Tall", tall, true, QList<double>(10, 200)},
                          {"Short", shortOne, true, QList<double>(10, 40)},
                          {"Middle", middle, true, QList<double>(10, 120)}});
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.grab().save(lvtest::lookFile(QStringLiteral("chart-3d-bars-by-height.png")));
    auto pixels = [&chart](const QColor &c) {
        const QImage image = chart.grab().toImage();
        int found = 0;
        for (int y = image.height() / 5; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                found += image.pixelColor(x, y) == c;
        return found;
    };
    // Each series keeps its bars' faces in view in front of or behind the
    // others: a good part of what it shows when the others stand in the first
    // year only (the scale stays the same).
    const QList<ChartSeries> all = chart.series();
    const int together[3] = {pixels(tall), pixels(shortOne), pixels(middle)};
    const QColor colours[3] = {tall, shortOne, middle};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(colours[s].name().toStdString());
        QList<ChartSeries> apart = all;
        for (int other = 0; other < 3; ++other)
            if (other != s)
                for (qsizetype y = 1; y < apart[other].values.size(); ++y)
                    apart[other].values[y] = 0;
        chart.setData(years, apart);
        const int alone = pixels(colours[s]);
        chart.setData(years, all);
        ASSERT_GT(alone, 200);
        EXPECT_GT(together[s], alone / 5) << together[s] << " of " << alone;
    }
}

} // namespace
