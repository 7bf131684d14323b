/*
 * The chart dialog for up to five countries. Each slot is a colour swatch, a tick box and a
 * country combo, and a slot is drawn only when it has both a country and a tick. Choosing a
 * country re-toggles the slot's tick box, so every change ends in onCheckToggled, which rebuilds
 * the series through redraw and enables or disables the other controls by whether anything was
 * drawn. The mode buttons set mode_ and redraw. Zoom doubles or halves the chart inside
 * ChartBorder, and the scroll bars shift it there. A click on the chart opens a GraphMax copy.
 */
#include "larkvale/extras/GraphR.h"

#include "database/CountryList.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace lv {
namespace {

// The scroll bars move the zoomed chart in steps of 100 twips.
constexpr int ScrollUnitTwips = 100;

// Radio button index to chart kind, in the order of the captions in createControls.
constexpr ChartKind KindOfOption[4] = {ChartKind::Line2D, ChartKind::Bar2D, ChartKind::Line3D, ChartKind::Bar3D};

// The chart's overflow over the area, times 15 and divided by the 100-twip unit, then rounded; for
// example, a 1080-pixel chart in a 540-pixel area gives 540 * 15 / 100 = 81. A chart smaller than
// the area gives a negative value, which the caller raises to 0.
int scrollMaximum(int chartPixels, int areaPixels)
{
    return int(std::lround(double((chartPixels - areaPixels) * 15) / ScrollUnitTwips));
}

} // namespace

QColor GraphR::slotColour(int slot)
{
    static const QColor colours[5] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 255, 255), QColor(0, 255, 0),
                                      QColor(0, 0, 0)};
    // Out-of-range slots take the nearest end colour: -1 gives blue and 7 gives black.
    return colours[std::clamp(slot, 0, 4)];
}

GraphR::GraphR(QWidget *parent) : QDialog(parent, FixedDialogFlags)
{
    setObjectName(QStringLiteral("GraphR"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(12300), twips(8400));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    // Disabled captions stay readable on the grey.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 110));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
    setPalette(pal);
    // The year is read once. Both the x-axis categories and every later series use it, so an open
    // window keeps it.
    currentYear_ = QDate::currentDate().year();
    years_ = chartYears(currentYear_);
    // load fills, texts and disables the widgets made here, so it must come second.
    createControls();
    load();
    centreOnScreen(this);
}

GraphR *GraphR::current()
{
    return singleWindow<GraphR>();
}

GraphR *GraphR::showWindow()
{
    return showSingleWindow<GraphR>();
}

GraphMax *GraphR::fullScreenCopy() const
{
    return singleWindow<GraphMax>();
}

void GraphR::createControls()
{
    for (int i = 0; i < 5; ++i) {
        // Slots are stacked 480 twips apart. The swatch and tick box sit 30 twips below the
        // combo's top.
        const int y = 120 + i * 480;
        Shape[size_t(i)] = new QFrame(this);
        Shape[size_t(i)]->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        Shape[size_t(i)]->setGeometry(twips(120), twips(y + 30), twips(255), twips(255));
        Shape[size_t(i)]->setFrameShape(QFrame::Box);
        Shape[size_t(i)]->setAutoFillBackground(true);
        QPalette pal = Shape[size_t(i)]->palette();
        pal.setColor(QPalette::Window, slotColour(i));
        Shape[size_t(i)]->setPalette(pal);

        Check[size_t(i)] = new QCheckBox(this);
        Check[size_t(i)]->setObjectName(QStringLiteral("Check_%1").arg(i));
        Check[size_t(i)]->setGeometry(twips(480), twips(y + 30), twips(300), twips(255));
        // The captured slot index lets one handler serve all five tick boxes.
        connect(Check[size_t(i)], &QCheckBox::toggled, this, [this, i] { onCheckToggled(i); });

        Combo1[size_t(i)] = new QComboBox(this);
        Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[size_t(i)]->setGeometry(twips(840), twips(y), twips(2760), twips(330));
        Combo1[size_t(i)]->setMaxVisibleItems(20);
        connect(Combo1[size_t(i)], &QComboBox::currentIndexChanged, this, [this, i] { onComboChosen(i); });
    }

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(120), twips(2640), twips(3480), twips(1560));
    const char *kinds[4] = {"2D Line Chart", "2D Bar Chart", "3D Line Chart", "3D Bar Chart"};
    for (int k = 0; k < 4; ++k) {
        WhatKind[size_t(k)] = new QRadioButton(QString::fromLatin1(kinds[k]), Frame1);
        WhatKind[size_t(k)]->setObjectName(QStringLiteral("WhatKind_%1").arg(k));
        WhatKind[size_t(k)]->setGeometry(twips(240), twips(300 + k * 300), twips(3000), twips(285));
        // toggled fires for the button switched off as well. Only the one switched on applies its
        // kind, so each choice is applied once.
        connect(WhatKind[size_t(k)], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                onWhatKindChosen(k);
        });
    }

    vbMode1 = placedControl<QToolButton>(this, "vbMode1", twipsRect(120, 4380, 1680, 480),
                                         {.icon = style()->standardIcon(QStyle::SP_ArrowDown)});
    vbMode2 = placedControl<QToolButton>(this, "vbMode2", twipsRect(1920, 4380, 1680, 480),
                                         {.icon = style()->standardIcon(QStyle::SP_ArrowUp)});
    vbZoomIn = placedControl<QToolButton>(this, "vbZoomIn", twipsRect(120, 5040, 1680, 480),
                                          {.icon = style()->standardIcon(QStyle::SP_TitleBarMaxButton)});
    vbZoomOut = placedControl<QToolButton>(this, "vbZoomOut", twipsRect(1920, 5040, 1680, 480),
                                           {.icon = style()->standardIcon(QStyle::SP_TitleBarMinButton)});
    for (QToolButton *button : {vbMode1, vbMode2, vbZoomIn, vbZoomOut})
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(vbMode1, &QToolButton::clicked, this, &GraphR::onMode1Clicked);
    connect(vbMode2, &QToolButton::clicked, this, &GraphR::onMode2Clicked);
    connect(vbZoomIn, &QToolButton::clicked, this, &GraphR::onZoomInClicked);
    connect(vbZoomOut, &QToolButton::clicked, this, &GraphR::onZoomOutClicked);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(120), twips(7560), twips(1320), twips(600));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    ChartBorder = new QFrame(this);
    ChartBorder->setObjectName(QStringLiteral("ChartBorder"));
    ChartBorder->setGeometry(twips(3720), twips(120), twips(8100), twips(7800));
    // As a child of ChartBorder, the chart is clipped to it. Zoom and scrolling rely on this when
    // the chart grows past the border or moves to negative offsets.
    MSChart1 = new ChartControl(ChartBorder);
    MSChart1->setCursor(Qt::PointingHandCursor);
    connect(MSChart1, &ChartControl::clicked, this, &GraphR::onChartClicked);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(twips(3720), twips(7920), twips(8100), twips(255));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twips(11820), twips(120), twips(255), twips(7800));
    connect(HScroll1, &QScrollBar::valueChanged, this, &GraphR::onHScrollChanged);
    connect(VScroll1, &QScrollBar::valueChanged, this, &GraphR::onVScrollChanged);
}

void GraphR::load()
{
    const LanguageTexts lang;
    setWindowTitle(QStringLiteral("Larkvale: ") + lang.text("Charts", "Title"));
    vbMode1->setText(lang.text("Charts", "Mode1"));
    vbMode2->setText(lang.text("Charts", "Mode2"));
    Frame1->setTitle(lang.text("Charts", "Type"));
    vbZoomIn->setText(lang.text("Common", "ZoomIn"));
    vbZoomOut->setText(lang.text("Common", "ZoomOut"));

    // At zoom 1 the chart fills the border exactly. The zoom handlers compare its width against
    // the border's.
    MSChart1->setGeometry(0, 0, ChartBorder->width(), ChartBorder->height());
    mode_ = ChartMode::Place;
    const QStringList lines = readCountryLines();
    for (QComboBox *combo : Combo1) {
        // Signals are blocked so that filling the combo and clearing it to -1 never reach
        // onComboChosen. No slot has a country until the user picks one.
        const QSignalBlocker quiet(combo);
        combo->addItems(lines);
        combo->setCurrentIndex(-1);
    }

    WhatKind[0]->setChecked(true);
    // The bar options (1 and 3) start disabled; only points mode enables them.
    for (int k : {1, 3})
        WhatKind[size_t(k)]->setEnabled(false);
    // A disabled ChartBorder also makes onChartClicked do nothing until a series is drawn.
    for (QWidget *w : std::initializer_list<QWidget *>{vbMode1, vbMode2, vbZoomIn, vbZoomOut, ChartBorder})
        w->setEnabled(false);
    HScroll1->hide();
    VScroll1->hide();

    // The empty chart.
    MSChart1->setXAxisTitle(lang.text("Charts", "Year"));
    MSChart1->setYAxisTitle(lang.text("Charts", "Mode1"));
    MSChart1->setTitle(lang.text("Charts", "Chart1"));
    // The empty chart is a single category holding the prompt text, with no series.
    MSChart1->setData({lang.text("Common", "ChooseCountry")}, {});
}

bool GraphR::slotDrawn(int slot) const
{
    return Combo1[size_t(slot)]->currentIndex() >= 0 && Check[size_t(slot)]->isChecked();
}

ChartSeries GraphR::runMode(int slot) const
{
    ChartSeries s;
    s.label = Combo1[size_t(slot)]->currentText();
    s.colour = slotColour(slot);
    // The values depend on mode_, so a mode change needs a redraw to take effect.
    s.values = chartValues(s.label, mode_, currentYear_);
    return s;
}

void GraphR::redraw()
{
    QList<ChartSeries> series;
    // The count is rebuilt on every call. With no drawn slot, setData is skipped and the chart
    // keeps its last data; onCheckToggled deals with that case.
    SeriesCount = 0;
    for (int i = 0; i < 5; ++i) {
        if (!slotDrawn(i))
            continue;
        ++SeriesCount;
        series << runMode(i);
    }
    if (SeriesCount > 0)
        MSChart1->setData(years_, series);
}

void GraphR::onComboChosen(int slot)
{
    // A ticked slot is drawn anew with its new country, in the same colour.
    QCheckBox *box = Check[size_t(slot)];
    // Unticking and then ticking fires toggled twice, so the slot is redrawn with its new country.
    // If this is the only ticked slot, the first toggle finds no series and resets the kind to 2D
    // line. An unticked slot is only drawn once it is ticked.
    if (box->isChecked()) {
        box->setChecked(false);
        box->setChecked(true);
    }
}

void GraphR::onCheckToggled(int)
{
    redraw();
    // Any drawn series turns on the mode, zoom and chart-click controls.
    if (SeriesCount > 0) {
        for (QWidget *w : std::initializer_list<QWidget *>{vbMode1, vbMode2, ChartBorder, vbZoomIn, vbZoomOut})
            w->setEnabled(true);
        return;
    }
    // With nothing drawn, the window goes back to 2D line, bar kinds off, and the first series
    // line hidden.
    WhatKind[0]->setChecked(true);
    applyKind(0);
    for (int k : {1, 3})
        WhatKind[size_t(k)]->setEnabled(false);
    vbMode1->setEnabled(false);
    vbMode2->setEnabled(false);
    MSChart1->setSeriesLineShown(0, false);
    ChartBorder->setEnabled(false);
    vbZoomIn->setEnabled(false);
    vbZoomOut->setEnabled(false);
}

void GraphR::onMode1Clicked()
{
    const LanguageTexts lang;
    // Place mode allows only line kinds, so the chart is forced back to 2D line.
    mode_ = ChartMode::Place;
    MSChart1->setTitle(lang.text(QStringLiteral("Charts"), QStringLiteral("Chart1")));
    MSChart1->setYAxisTitle(lang.text(QStringLiteral("Charts"), QStringLiteral("Mode1")));
    for (int k : {1, 3})
        WhatKind[size_t(k)]->setEnabled(false);
    WhatKind[0]->setChecked(true);
    applyKind(0);
    redraw();
}

void GraphR::onMode2Clicked()
{
    const LanguageTexts lang;
    mode_ = ChartMode::Points;
    MSChart1->setTitle(lang.text(QStringLiteral("Charts"), QStringLiteral("Chart2")));
    MSChart1->setYAxisTitle(lang.text(QStringLiteral("Charts"), QStringLiteral("Mode2")));
    // Points mode allows bars; the current kind is kept.
    for (int k : {1, 3})
        WhatKind[size_t(k)]->setEnabled(true);
    redraw();
}

void GraphR::onWhatKindChosen(int kind)
{
    applyKind(kind);
}

void GraphR::applyKind(int kind)
{
    // Bar charts rule the years apart; line charts do not.
    MSChart1->setYearRules(kind == 1 || kind == 3);
    MSChart1->setChartType(KindOfOption[std::clamp(kind, 0, 3)]);
}

void GraphR::setScrollRanges()
{
    // The same settings apply to both bars: the vertical one from heights, the horizontal one from
    // widths.
    for (auto [bar, chartSize, areaSize] : {std::tuple{VScroll1, MSChart1->height(), ChartBorder->height()},
                                            std::tuple{HScroll1, MSChart1->width(), ChartBorder->width()}}) {
        // Blocked so that setValue(0) does not reach the move handlers. The callers have already
        // placed the chart at 0,0 with setGeometry.
        const QSignalBlocker quiet(bar);
        bar->setMaximum(std::max(0, scrollMaximum(chartSize, areaSize)));
        // One page is the visible part of the chart.
        bar->setPageStep(std::max(1, areaSize * 15 / ScrollUnitTwips));
        bar->setSingleStep(1);
        bar->setValue(0);
    }
}

void GraphR::onZoomInClicked()
{
    const int area = ChartBorder->width();
    // The chart goes from 1x to 2x to 4x the border width, and never beyond. Only the width is
    // checked, since the height doubles with it.
    if (MSChart1->width() >= 4 * area)
        return;
    // Hidden while it is resized and the ranges are reset, then shown once at its new size and
    // place.
    MSChart1->hide();
    MSChart1->setGeometry(0, 0, MSChart1->width() * 2, MSChart1->height() * 2);
    setScrollRanges();
    if (MSChart1->width() >= 4 * area)
        vbZoomIn->setEnabled(false);
    HScroll1->show();
    VScroll1->show();
    vbZoomOut->setEnabled(true);
    MSChart1->show();
}

void GraphR::onZoomOutClicked()
{
    const int area = ChartBorder->width();
    if (MSChart1->width() <= area)
        return;
    MSChart1->hide();
    MSChart1->setGeometry(0, 0, MSChart1->width() / 2, MSChart1->height() / 2);
    setScrollRanges();
    // Halving 4x back down returns to the border width. At 1x nothing overflows, so the scroll
    // bars go away.
    if (MSChart1->width() == area) {
        HScroll1->hide();
        VScroll1->hide();
        vbZoomOut->setEnabled(false);
    }
    vbZoomIn->setEnabled(true);
    MSChart1->show();
}

void GraphR::onHScrollChanged(int value)
{
    // Each step is 100 twips. The negative offset slides the chart left, bringing its right part
    // into the border.
    MSChart1->move(twips(-ScrollUnitTwips * value), MSChart1->y());
}

void GraphR::onVScrollChanged(int value)
{
    MSChart1->move(MSChart1->x(), twips(-ScrollUnitTwips * value));
}

void GraphR::onChartClicked()
{
    // A disabled border means no series is drawn, so there is nothing to enlarge.
    if (!ChartBorder->isEnabled())
        return;
    auto *copy = replaceSingleWindow(new GraphMax(this));
    // The copy takes the type, rules, titles, categories and series, so it shows the same chart at
    // screen size.
    ChartControl *big = copy->MSChart1;
    big->setChartType(MSChart1->chartType());
    big->setYearRules(MSChart1->yearRules());
    big->setTitle(MSChart1->title());
    big->setXAxisTitle(MSChart1->xAxisTitle());
    big->setYAxisTitle(MSChart1->yAxisTitle());
    big->setData(MSChart1->categories(), MSChart1->series());
    copy->show();
    copy->raise();
    copy->activateWindow();
}

GraphMax::GraphMax(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("GraphMax"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Chart Maximized"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    MSChart1 = new ChartControl(this);
    MSChart1->setCursor(Qt::PointingHandCursor);
    connect(MSChart1, &ChartControl::clicked, this, &QWidget::close);
    // The primary screen's geometry is used, or 1024x768 when there is none.
    const QRect screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(screen);
    MSChart1->setGeometry(0, 0, screen.width(), screen.height());
}

void GraphMax::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the copy, like a click on its chart. Other keys go to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace lv
