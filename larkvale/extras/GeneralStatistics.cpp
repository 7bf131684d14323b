#include "larkvale/extras/GeneralStatistics.h"
#include "database/Ordinal.h"

#include "database/CountryList.h"
#include "larkvale/extras/GeneralStatisticsData.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/extras/SingleWindow.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/Twips.h"

#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

namespace lv {
namespace {

constexpr int ValueRole = Qt::UserRole;
constexpr int OrderRole = Qt::UserRole + 1;

// A row of a ranked list. The value column shows padded text but sorts by
// the number, so 10000 points stand above 9999; equal values keep the
// country-list order.
class RankedItem : public QTreeWidgetItem {
public:
    RankedItem(const RankedValue &v, int order)
    {
        setText(0, v.country);
        setText(1, v.text);
        setData(1, ValueRole, v.value);
        setData(0, OrderRole, order);
        setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 1;
        const int order = data(0, OrderRole).toInt(), otherOrder = other.data(0, OrderRole).toInt();
        if (column == 1) {
            const double a = data(1, ValueRole).toDouble(), b = other.data(1, ValueRole).toDouble();
            if (a != b)
                return a < b;
            return order > otherOrder;
        }
        const int c = QString::compare(text(0), other.text(0), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : order < otherOrder;
    }
};

QLabel *captionLabel(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(twips(x), twips(y), twips(w), twips(255));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *valueLabel(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(twips(x), twips(y), twips(w), twips(255));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
    return l;
}

QGroupBox *frame(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(twips(x), twips(y), twips(w), twips(h));
    return g;
}

QTreeWidget *rankedList(QWidget *parent, const char *name, int x)
{
    auto *t = new QTreeWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(twips(x), twips(540), twips(3720), twips(4080));
    t->setColumnCount(2);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // The value is shown whole; the country takes the rest of the width.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    t->header()->setSectionsClickable(true);
    t->header()->setSortIndicatorShown(true);
    return t;
}

// Shows a figure in its label. A text wider than the label ends in "..." and
// the label's tooltip holds the whole figure, so no country is out of reach.
void showWhole(QLabel *label, const QString &shown, const QString &whole = QString())
{
    const QString all = whole.isEmpty() ? shown : whole;
    const QFontMetrics fm(label->font());
    const int room = label->width() - 2 * label->margin() - 2;
    if (fm.horizontalAdvance(shown) <= room) {
        label->setText(shown);
        label->setToolTip(shown == all ? QString() : all);
        return;
    }
    label->setText(fm.elidedText(shown, Qt::ElideRight, room));
    label->setToolTip(all);
}

} // namespace

GeneralStatistics::GeneralStatistics(QWidget *parent) : QDialog(parent, FixedDialogFlags)
{
    setObjectName(QStringLiteral("GeneralStatistics"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(15480), twips(10320));
    createControls();
    load();
    centreOnScreen(this);
    // Any change of the database may change the figures: they are computed again.
    connect(WindowRegistry::notices(), &DatabaseNotices::databaseChanged, this, [this] { load(); });
}

GeneralStatistics *GeneralStatistics::current()
{
    return singleWindowSlot<GeneralStatistics>();
}

GeneralStatistics *GeneralStatistics::showWindow()
{
    return showSingleWindow(singleWindowSlot<GeneralStatistics>());
}

QList<QTreeWidget *> GeneralStatistics::lists() const
{
    return {VictoryList, ParticipationList, MostPointsList, AverageList};
}

void GeneralStatistics::createControls()
{
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    const int listX[4] = {120, 3960, 7800, 11640};
    for (int i = 0; i < 4; ++i) {
        Title[size_t(i)] = new QLabel(this);
        Title[size_t(i)]->setObjectName(QStringLiteral("Title_%1").arg(i));
        Title[size_t(i)]->setGeometry(twips(listX[i]), twips(120), twips(3720), twips(360));
        Title[size_t(i)]->setFont(titleFont);
    }
    VictoryList = rankedList(this, "VictoryList", listX[0]);
    ParticipationList = rankedList(this, "ParticipationList", listX[1]);
    MostPointsList = rankedList(this, "MostPointsList", listX[2]);
    AverageList = rankedList(this, "AverageList", listX[3]);
    for (QTreeWidget *list : lists()) {
        connect(list, &QTreeWidget::itemClicked, this, [this, list] { onListClicked(list); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { onListDoubleClicked(list); });
    }

    // Database counts, left.
    Frame2 = frame(this, "Frame2", 120, 4800, 5400, 2160);
    const int captionW = 3240, valueX = 3420, valueW = 1860;
    Label1 = captionLabel(Frame2, "Label1", 60, 300, captionW);
    Label3 = valueLabel(Frame2, "Label3", valueX, 300, valueW);
    Label8 = captionLabel(Frame2, "Label8", 60, 660, captionW);
    Label4 = valueLabel(Frame2, "Label4", valueX, 660, valueW);
    Label9 = captionLabel(Frame2, "Label9", 60, 1020, captionW);
    Label10 = valueLabel(Frame2, "Label10", valueX, 1020, valueW);
    Label11 = captionLabel(Frame2, "Label11", 60, 1380, captionW);
    Label12 = valueLabel(Frame2, "Label12", valueX, 1380, valueW);
    Label13 = captionLabel(Frame2, "Label13", 60, 1740, captionW);
    Label14 = valueLabel(Frame2, "Label14", valueX, 1740, valueW);

    // Finals records, right.
    Frame1 = frame(this, "Frame1", 5640, 4800, 9720, 2160);
    const int fCaptionW = 3840, fValueX = 4020, fValueW = 5580;
    vbMostPoints = captionLabel(Frame1, "vbMostPoints", 60, 300, fCaptionW);
    Label2 = valueLabel(Frame1, "Label2", fValueX, 300, fValueW);
    vbLessCountry = captionLabel(Frame1, "vbLessCountry", 60, 720, fCaptionW);
    Label5 = valueLabel(Frame1, "Label5", fValueX, 720, fValueW);
    vbMostParticipations = captionLabel(Frame1, "vbMostParticipations", 60, 1140, fCaptionW);
    Label6 = valueLabel(Frame1, "Label6", fValueX, 1140, fValueW);
    vbLessParticipations = captionLabel(Frame1, "vbLessParticipations", 60, 1560, fCaptionW);
    Label7 = valueLabel(Frame1, "Label7", fValueX, 1560, fValueW);

    // Semi-final figures, across the window.
    Frame3 = frame(this, "Frame3", 120, 7080, 15240, 2040);
    const int sCaptionW = 3240, sValueW = 4080;
    Label21 = captionLabel(Frame3, "Label21", 60, 300, sCaptionW);
    Label22 = valueLabel(Frame3, "Label22", 3360, 300, sValueW);
    Label16 = captionLabel(Frame3, "Label16", 60, 720, sCaptionW);
    Label15 = valueLabel(Frame3, "Label15", 3360, 720, sValueW);
    Label19 = captionLabel(Frame3, "Label19", 60, 1140, sCaptionW);
    Label17 = valueLabel(Frame3, "Label17", 3360, 1140, sValueW);
    Label20 = captionLabel(Frame3, "Label20", 60, 1560, sCaptionW);
    Label18 = valueLabel(Frame3, "Label18", 3360, 1560, sValueW);
    Label24 = captionLabel(Frame3, "Label24", 7680, 300, sCaptionW);
    Label23 = valueLabel(Frame3, "Label23", 11040, 300, sValueW);
    Label26 = captionLabel(Frame3, "Label26", 7680, 720, sCaptionW);
    Label25 = valueLabel(Frame3, "Label25", 11040, 720, sValueW);
    Label27 = captionLabel(Frame3, "Label27", 7680, 1140, sCaptionW);
    Label28 = valueLabel(Frame3, "Label28", 11040, 1140, sValueW);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(14040), twips(9300), twips(1320), twips(600));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &GeneralStatistics::onCommand1Clicked);
}

void GeneralStatistics::load()
{
    const WaitCursor busy;
    const LanguageTexts lang;
    auto caption = [&lang](const char *section, const char *key) { return lang.text(section, key) + QLatin1Char(':'); };

    setWindowTitle(QStringLiteral("Larkvale: ") + lang.text("MainMenu", "SubMenuGeneral"));
    const char *listKeys[4] = {"Victories", "Participations", "TotalPoints", "AveragePoints"};
    const QString country = lang.text("LVCard", "Country");
    for (int i = 0; i < 4; ++i) {
        Title[size_t(i)]->setText(lang.text("Statistics", listKeys[i]).toUpper());
        lists()[i]->setHeaderLabels({country, lang.text("Statistics", listKeys[i])});
    }
    Frame2->setTitle(lang.text("Statistics", "DatabaseFrame"));
    Label1->setText(caption("Statistics", "CountriesIn"));
    Label8->setText(caption("Statistics", "CountriesFlags"));
    Label9->setText(caption("Statistics", "Pics"));
    Label11->setText(caption("Statistics", "Sounds"));
    Label13->setText(caption("Statistics", "Videos"));
    Frame1->setTitle(lang.text("Statistics", "General"));
    vbMostPoints->setText(caption("Statistics", "MostPoints"));
    vbLessCountry->setText(caption("Statistics", "leastParticipationsCountry"));
    vbMostParticipations->setText(caption("Statistics", "MostParticipations"));
    vbLessParticipations->setText(caption("Statistics", "LeastParticipations"));
    Frame3->setTitle(lang.text("New230", "SemiFinalFrame"));
    Label21->setText(caption("New230", "MostPartic"));
    Label16->setText(caption("New230", "LessPartic"));
    Label19->setText(caption("New230", "MostSemi2Final"));
    Label20->setText(caption("New230", "LessSemi2Final"));
    Label24->setText(caption("Statistics", "MostPoints"));
    Label26->setText(caption("New230", "MostParticSemi"));
    Label27->setText(caption("New230", "LessParticSemi"));

    // The countries are counted now, not at start-up, so the bar and the
    // count match the list that is read.
    const QStringList lines = readCountryLines();
    ProgressBox progress(lang.text("Common", "Wait") + QStringLiteral("..."),
                         static_cast<int>(nonEmptyLines(lines).size()));
    showFigures(computeGeneralStatistics(lines, QDate::currentDate().year(), [&progress] { progress.step(); }));
}

void GeneralStatistics::showFigures(const GeneralStatisticsFigures &f)
{
    Label3->setText(QString::number(f.countries));
    Label4->setText(QString::number(f.flags));
    Label10->setText(QString::number(f.pictures));
    Label12->setText(QString::number(f.sounds));
    Label14->setText(QString::number(f.videos));

    const QList<RankedValue> *rows[4] = {&f.victories, &f.participations, &f.totalPoints, &f.averages};
    for (int i = 0; i < 4; ++i) {
        QTreeWidget *list = lists()[i];
        list->setSortingEnabled(false);
        list->clear();
        QList<QTreeWidgetItem *> items;
        for (qsizetype r = 0; r < rows[i]->size(); ++r)
            items << new RankedItem(rows[i]->at(r), static_cast<int>(r));
        list->addTopLevelItems(items);
        list->setSortingEnabled(true);
        list->sortByColumn(1, Qt::DescendingOrder);
    }

    showWhole(Label2, f.mostPoints);
    showWhole(Label5, f.leastParticipationsCountry);
    showWhole(Label6, f.mostParticipants);
    showWhole(Label7, f.leastParticipants);

    const std::pair<QLabel *, QString> shortened[4] = {{Label22, f.semiMostParticipations},
                                                       {Label15, f.semiLeastParticipations},
                                                       {Label17, f.semiMostQualifications},
                                                       {Label18, f.semiLeastQualifications}};
    for (const auto &[label, full] : shortened) {
        QString tip;
        showWhole(label, shortenedFigure(full, &tip), full);
    }
    showWhole(Label23, f.semiMostPoints);
    showWhole(Label25, f.semiMostParticipants);
    showWhole(Label28, f.semiLeastParticipants);
    selectFirstRows();
}

void GeneralStatistics::selectFirstRows()
{
    for (QTreeWidget *list : lists())
        if (QTreeWidgetItem *top = list->topLevelItem(0))
            list->setCurrentItem(top);
}

void GeneralStatistics::onListClicked(QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return;
    list->setToolTip(englishOrdinal(list->indexOfTopLevelItem(item) + 1) + QStringLiteral(" in this list"));
}

void GeneralStatistics::onListDoubleClicked(QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return;
    const QString country = item->text(0);
    LV().CurrentCountry = country;
    LV().CountryAction = 1;
    // The file may have gone since the lists were computed: the user is told.
    if (countryHasEntriesFile(this, country))
        WindowRegistry::OpenCountryCard();
}

void GeneralStatistics::onCommand1Clicked()
{
    // The window never locked the main window, so it leaves the lock alone:
    // another dialog may hold it.
    close();
}

} // namespace lv
