#pragma once
// The chart window: for up to five countries, the place or the points of
// their final entries year by year, as 2D or 3D lines or bars, zoomed to two
// or four times the chart area and scrolled, with a full-screen copy
// (GraphMax) opened by a click on the chart.
#include "larkvale/extras/ChartData.h"
#include "larkvale/extras/ChartControl.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace lv {

class GraphMax;

class GraphR : public QDialog {
    Q_OBJECT
public:
    explicit GraphR(QWidget *parent = nullptr);

    // Shows the window: brings the open one to the front, else makes it.
    static GraphR *showWindow();
    static GraphR *current();

    // The colour of slot 0 to 4, also its series' colour.
    static QColor slotColour(int slot);

    std::array<QComboBox *, 5> Combo1{};
    std::array<QCheckBox *, 5> Check{};
    std::array<QFrame *, 5> Shape{}; // Shape1 to Shape5
    QGroupBox *Frame1;
    std::array<QRadioButton *, 4> WhatKind{};
    QToolButton *vbMode1, *vbMode2, *vbZoomIn, *vbZoomOut;
    QPushButton *Command1;
    QFrame *ChartBorder;
    ChartControl *MSChart1;
    QScrollBar *HScroll1, *VScroll1;

    ChartMode chartMode() const { return mode_; }
    int seriesCount() const { return SeriesCount; }
    // The full-screen copy while it is open, else nullptr.
    GraphMax *fullScreenCopy() const;

public slots:
    void onComboChosen(int slot);
    void onCheckToggled(int slot);
    void onMode1Clicked();
    void onMode2Clicked();
    void onWhatKindChosen(int kind);
    void onZoomInClicked();
    void onZoomOutClicked();
    void onHScrollChanged(int value);
    void onVScrollChanged(int value);
    void onChartClicked();

private:
    void createControls();
    void load();
    void redraw();
    ChartSeries runMode(int slot) const;
    bool slotDrawn(int slot) const;
    void applyKind(int kind);
    void setScrollRanges();

    ChartMode mode_ = ChartMode::Place;
    int SeriesCount = 0;
    int currentYear_;
    QStringList years_;
};

// The full-screen copy of the chart: borderless, the size of the screen; a
// click on its chart (or Esc) closes it.
class GraphMax : public QWidget {
    Q_OBJECT
public:
    explicit GraphMax(QWidget *parent = nullptr);
    ChartControl *MSChart1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace lv
