/*
 * Shows the general statistics of the database in a fixed-size window whose controls are placed
 * once, in twips. load() puts the language texts on every caption. It then reads the country list,
 * sizes a progress box to its non-empty lines and passes the list to computeGeneralStatistics,
 * whose figures showFigures writes into the labels and the four ranked lists. load() runs again
 * each time the database-changed notice fires. A double-click on a country opens its card through
 * the shared LV state.
 */
#include "larkvale/extras/GeneralStatistics.h"
#include "database/Ordinal.h"

#include "database/CountryList.h"
#include "larkvale/extras/GeneralStatisticsData.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/PlacedControl.h"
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
// A caption stands right of its value; a value is bold and blue.
const ControlLook CaptionLook{.alignment = Qt::AlignRight | Qt::AlignVCenter};
const ControlLook ValueLook{.bold = true, .color = QColor(0, 0, 255), .alignment = Qt::AlignLeft | Qt::AlignVCenter};

// Item data roles: ValueRole keeps the raw number of column 1 for sorting, and OrderRole keeps the
// row's position in the computed list on column 0 as the tie-break.
constexpr int ValueRole = Qt::UserRole;
constexpr int OrderRole = Qt::UserRole + 1;

// A row of a ranked list. The value column shows padded text but sorts by
// the number, so 10000 points stand above 9999; equal values keep the
// country-list order.
class RankedItem : public QTreeWidgetItem {
public:
    // order is the row's index in the list handed to showFigures, so equal values can fall back to
    // that order.
    RankedItem(const RankedValue &v, int order)
    {
        setText(0, v.country);
        setText(1, v.text);
        setData(1, ValueRole, v.value);
        setData(0, OrderRole, order);
        setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Called by the tree when sorting. For the value column it compares the stored numbers, not
    // the padded text. On a tie it returns order > otherOrder, which under the descending sort
    // puts the earlier row first. Example: two rows worth 12 with orders 3 and 5 show 3 above 5.
    // For the country column it compares names without case, with ties in ascending order.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item not yet in a tree has no sort column, so it falls back to comparing values.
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

// Builds one ranked list at x twips, all four sharing top, width and height. Sorting stays off
// here and is switched on in showFigures once rows exist.
QTreeWidget *rankedList(QWidget *parent, const char *name, int x)
{
    auto *t = placedControl<QTreeWidget>(parent, name, twipsRect(x, 540, 3720, 4080));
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
    // Clickable headers with an indicator let the user re-sort by country or by value.
    t->header()->setSectionsClickable(true);
    t->header()->setSortIndicatorShown(true);
    return t;
}

// Shows a figure in its label. A text wider than the label ends in "..." and
// the label's tooltip holds the whole figure, so no country is out of reach.
void showWhole(QLabel *label, const QString &shown, const QString &whole = QString())
{
    // Without a separate whole text, the tooltip text is the shown text itself.
    const QString all = whole.isEmpty() ? shown : whole;
    const QFontMetrics fm(label->font());
    // The usable width leaves out both margins and 2 more pixels, so a text that only just fits is
    // not clipped.
    const int room = label->width() - 2 * label->margin() - 2;
    if (fm.horizontalAdvance(shown) <= room) {
        label->setText(shown);
        // The tooltip is cleared when nothing is hidden, because labels are reused on each reload
        // and could keep an old tooltip.
        label->setToolTip(shown == all ? QString() : all);
        return;
    }
    label->setText(fm.elidedText(shown, Qt::ElideRight, room));
    label->setToolTip(all);
}

} // namespace

// The controls must exist before load() fills them, and the fixed size must be set before
// centring. WA_DeleteOnClose destroys the window when it closes.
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
    return singleWindow<GeneralStatistics>();
}

GeneralStatistics *GeneralStatistics::showWindow()
{
    return showSingleWindow<GeneralStatistics>();
}

// This order (victories, participations, points, average) is the index shared by listKeys in
// load() and rows in showFigures. Reordering one without the others mislabels the lists.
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
    // Left edges of the four columns, 3840 twips apart: a 3720-wide list plus a 120 gap.
    const int listX[4] = {120, 3960, 7800, 11640};
    for (int i = 0; i < 4; ++i) {
        // The titles are named Title_0 to Title_3 and sit above their lists.
        Title[size_t(i)] =
            placedControl<QLabel>(this, QStringLiteral("Title_%1").arg(i), twipsRect(listX[i], 120, 3720, 360));
        Title[size_t(i)]->setFont(titleFont);
    }
    VictoryList = rankedList(this, "VictoryList", listX[0]);
    ParticipationList = rankedList(this, "ParticipationList", listX[1]);
    MostPointsList = rankedList(this, "MostPointsList", listX[2]);
    AverageList = rankedList(this, "AverageList", listX[3]);
    // Each lambda captures its own list, so one slot handles clicks from all four.
    for (QTreeWidget *list : lists()) {
        connect(list, &QTreeWidget::itemClicked, this, [this, list] { onListClicked(list); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { onListDoubleClicked(list); });
    }

    // Database counts, left.
    Frame2 = placedControl<QGroupBox>(this, "Frame2", twipsRect(120, 4800, 5400, 2160));
    // Captions start at 60 with width 3240, and values start at 3420, which is 120 past the
    // caption's right edge.
    const int captionW = 3240, valueX = 3420, valueW = 1860;
    Label1 = placedControl<QLabel>(Frame2, "Label1", twipsRect(60, 300, captionW, 255), CaptionLook);
    Label3 = placedControl<QLabel>(Frame2, "Label3", twipsRect(valueX, 300, valueW, 255), ValueLook);
    Label8 = placedControl<QLabel>(Frame2, "Label8", twipsRect(60, 660, captionW, 255), CaptionLook);
    Label4 = placedControl<QLabel>(Frame2, "Label4", twipsRect(valueX, 660, valueW, 255), ValueLook);
    Label9 = placedControl<QLabel>(Frame2, "Label9", twipsRect(60, 1020, captionW, 255), CaptionLook);
    Label10 = placedControl<QLabel>(Frame2, "Label10", twipsRect(valueX, 1020, valueW, 255), ValueLook);
    Label11 = placedControl<QLabel>(Frame2, "Label11", twipsRect(60, 1380, captionW, 255), CaptionLook);
    Label12 = placedControl<QLabel>(Frame2, "Label12", twipsRect(valueX, 1380, valueW, 255), ValueLook);
    Label13 = placedControl<QLabel>(Frame2, "Label13", twipsRect(60, 1740, captionW, 255), CaptionLook);
    Label14 = placedControl<QLabel>(Frame2, "Label14", twipsRect(valueX, 1740, valueW, 255), ValueLook);

    // Finals records, right.
    Frame1 = placedControl<QGroupBox>(this, "Frame1", twipsRect(5640, 4800, 9720, 2160));
    // The finals values are wider (5580) because they hold country names with figures rather than
    // bare counts.
    const int fCaptionW = 3840, fValueX = 4020, fValueW = 5580;
    vbMostPoints = placedControl<QLabel>(Frame1, "vbMostPoints", twipsRect(60, 300, fCaptionW, 255), CaptionLook);
    Label2 = placedControl<QLabel>(Frame1, "Label2", twipsRect(fValueX, 300, fValueW, 255), ValueLook);
    vbLessCountry = placedControl<QLabel>(Frame1, "vbLessCountry", twipsRect(60, 720, fCaptionW, 255), CaptionLook);
    Label5 = placedControl<QLabel>(Frame1, "Label5", twipsRect(fValueX, 720, fValueW, 255), ValueLook);
    vbMostParticipations =
        placedControl<QLabel>(Frame1, "vbMostParticipations", twipsRect(60, 1140, fCaptionW, 255), CaptionLook);
    Label6 = placedControl<QLabel>(Frame1, "Label6", twipsRect(fValueX, 1140, fValueW, 255), ValueLook);
    vbLessParticipations =
        placedControl<QLabel>(Frame1, "vbLessParticipations", twipsRect(60, 1560, fCaptionW, 255), CaptionLook);
    Label7 = placedControl<QLabel>(Frame1, "Label7", twipsRect(fValueX, 1560, fValueW, 255), ValueLook);

    // Semi-final figures, across the window.
    Frame3 = placedControl<QGroupBox>(this, "Frame3", twipsRect(120, 7080, 15240, 2040));
    // Semi-final figures sit in two columns: captions at 60 and 7680, values at 3360 and 11040.
    const int sCaptionW = 3240, sValueW = 4080;
    Label21 = placedControl<QLabel>(Frame3, "Label21", twipsRect(60, 300, sCaptionW, 255), CaptionLook);
    Label22 = placedControl<QLabel>(Frame3, "Label22", twipsRect(3360, 300, sValueW, 255), ValueLook);
    Label16 = placedControl<QLabel>(Frame3, "Label16", twipsRect(60, 720, sCaptionW, 255), CaptionLook);
    Label15 = placedControl<QLabel>(Frame3, "Label15", twipsRect(3360, 720, sValueW, 255), ValueLook);
    Label19 = placedControl<QLabel>(Frame3, "Label19", twipsRect(60, 1140, sCaptionW, 255), CaptionLook);
    Label17 = placedControl<QLabel>(Frame3, "Label17", twipsRect(3360, 1140, sValueW, 255), ValueLook);
    Label20 = placedControl<QLabel>(Frame3, "Label20", twipsRect(60, 1560, sCaptionW, 255), CaptionLook);
    Label18 = placedControl<QLabel>(Frame3, "Label18", twipsRect(3360, 1560, sValueW, 255), ValueLook);
    Label24 = placedControl<QLabel>(Frame3, "Label24", twipsRect(7680, 300, sCaptionW, 255), CaptionLook);
    Label23 = placedControl<QLabel>(Frame3, "Label23", twipsRect(11040, 300, sValueW, 255), ValueLook);
    Label26 = placedControl<QLabel>(Frame3, "Label26", twipsRect(7680, 720, sCaptionW, 255), CaptionLook);
    Label25 = placedControl<QLabel>(Frame3, "Label25", twipsRect(11040, 720, sValueW, 255), ValueLook);
    Label27 = placedControl<QLabel>(Frame3, "Label27", twipsRect(7680, 1140, sCaptionW, 255), CaptionLook);
    Label28 = placedControl<QLabel>(Frame3, "Label28", twipsRect(11040, 1140, sValueW, 255), ValueLook);

    // As the default button, OK also answers the Enter key.
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(14040), twips(9300), twips(1320), twips(600));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &GeneralStatistics::onCommand1Clicked);
}

void GeneralStatistics::load()
{
    // busy lives for the whole of load(), covering both the text setup and the computation.
    const WaitCursor busy;
    const LanguageTexts lang;
    // Every caption is the language text followed by a colon.
    auto caption = [&lang](const char *section, const char *key) { return lang.text(section, key) + QLatin1Char(':'); };

    setWindowTitle(QStringLiteral("Larkvale: ") + lang.text("MainMenu", "SubMenuGeneral"));
    const char *listKeys[4] = {"Victories", "Participations", "TotalPoints", "AveragePoints"};
    const QString country = lang.text("LVCard", "Country");
    for (int i = 0; i < 4; ++i) {
        // The title is the upper-case form of the same text used for the list's value header.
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
    // The bar's maximum is the count of non-empty country lines, matching the lines the
    // computation walks.
    ProgressBox progress(lang.text("Common", "Wait") + QStringLiteral("..."),
                         static_cast<int>(nonEmptyLines(lines).size()));
    // The current year goes to the computation, and each call of the step callback moves the bar
    // on by one.
    showFigures(computeGeneralStatistics(lines, QDate::currentDate().year(), [&progress] { progress.step(); }));
}

void GeneralStatistics::showFigures(const GeneralStatisticsFigures &f)
{
    Label3->setText(QString::number(f.countries));
    Label4->setText(QString::number(f.flags));
    Label10->setText(QString::number(f.pictures));
    Label12->setText(QString::number(f.sounds));
    Label14->setText(QString::number(f.videos));

    // Same order as lists(), so rows[i] fills lists()[i].
    const QList<RankedValue> *rows[4] = {&f.victories, &f.participations, &f.totalPoints, &f.averages};
    for (int i = 0; i < 4; ++i) {
        QTreeWidget *list = lists()[i];
        // Sorting is off while the list is cleared and filled, so rows go in as computed and are
        // sorted once afterwards.
        list->setSortingEnabled(false);
        list->clear();
        QList<QTreeWidgetItem *> items;
        for (qsizetype r = 0; r < rows[i]->size(); ++r)
            items << new RankedItem(rows[i]->at(r), static_cast<int>(r));
        list->addTopLevelItems(items);
        list->setSortingEnabled(true);
        // Largest value first; rows with equal values keep their computed order through
        // RankedItem.
        list->sortByColumn(1, Qt::DescendingOrder);
    }

    showWhole(Label2, f.mostPoints);
    showWhole(Label5, f.leastParticipationsCountry);
    showWhole(Label6, f.mostParticipants);
    showWhole(Label7, f.leastParticipants);

    // These figures are shown in a shortened form, and the full text is passed as whole so it ends
    // up in the tooltip.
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
    // Runs after sorting, so the selected row is the top-ranked one.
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
    // The position counts from the top row as shown after sorting, so the third row gives
    // englishOrdinal(3).
    list->setToolTip(englishOrdinal(list->indexOfTopLevelItem(item) + 1) + QStringLiteral(" in this list"));
}

void GeneralStatistics::onListDoubleClicked(QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return;
    const QString country = item->text(0);
    // The shared current country and the View action are set before the card opens, since the card
    // window reads them.
    LV().CurrentCountry = country;
    LV().CountryAction = CountryAction::View;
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
