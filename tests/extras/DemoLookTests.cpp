// The statistics and the charts over the shipped demo database (the finals
// of 1956, 1957, 2004 and 2005). The windows' pictures are kept in the build
// folder for a look (statistics-demo.png, chart-demo-3d.png,
// chart-demo-place.png).
#include "database/CountryList.h"
#include "database/ProgramFolder.h"
#include "larkvale/extras/GeneralStatistics.h"
#include "larkvale/extras/GraphR.h"
#include "larkvale/shell/LV.h"
#include "tests/extras/ExtrasTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace lv;

namespace {

class DemoLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = ProgramFolder::path();
        ProgramFolder::set(QStringLiteral(LV_PROGRAM_FOLDER));
        resetLV();
        LV().LanguageName = QStringLiteral("English");
    }
    void TearDown() override
    {
        resetLV();
        ProgramFolder::set(previous_);
    }
    QString previous_;
};

TEST_F(DemoLook, StatisticsOfTheDemoDatabase)
{
    auto *w = new GeneralStatistics;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->grab().save(lvtest::lookFile(QStringLiteral("statistics-demo.png")));
    EXPECT_EQ(w->Label3->text(), QString::number(countryNames().size()));
    // One winner a year: Switzerland, the Netherlands, Ukraine, Greece.
    QStringList winners;
    for (int i = 0; i < 4; ++i)
        winners << w->VictoryList->topLevelItem(i)->text(0) + QLatin1Char(' ') +
                       w->VictoryList->topLevelItem(i)->text(1);
    winners.sort();
    EXPECT_EQ(winners, (QStringList{"Greece 01", "Netherlands 01", "Switzerland 01", "Ukraine 01"}));
    EXPECT_EQ(w->VictoryList->topLevelItem(4)->text(1), "00");
    delete w;
}

TEST_F(DemoLook, ThreeDimensionalLinesOfTheDemoWinners)
{
    auto *w = new GraphR;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const char *countries[3] = {"Ukraine", "Greece", "Switzerland"};
    for (int i = 0; i < 3; ++i) {
        w->Combo1[size_t(i)]->setCurrentIndex(w->Combo1[size_t(i)]->findText(QLatin1String(countries[i])));
        w->Check[size_t(i)]->setChecked(true);
    }
    w->vbMode2->click();
    w->WhatKind[2]->click();
    QApplication::processEvents();
    w->grab().save(lvtest::lookFile(QStringLiteral("chart-demo-3d.png")));
    ASSERT_EQ(w->MSChart1->series().size(), 3);
    // Ukraine won 2004 with 280 points.
    EXPECT_EQ(w->MSChart1->series()[0].values.value(2004 - FirstChartedYear), 280);
    // The place chart, zoomed in once (chart-demo-place.png): Ukraine first
    // in 2004.
    w->vbMode1->click();
    w->vbZoomIn->click();
    QApplication::processEvents();
    w->grab().save(lvtest::lookFile(QStringLiteral("chart-demo-place.png")));
    EXPECT_EQ(w->MSChart1->series()[0].values.value(2004 - FirstChartedYear), -1);
    delete w;
}

} // namespace
