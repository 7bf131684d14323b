#pragma once
// The general statistics window: four ranked lists of countries (victories,
// participations, total points, average points), the counts of the database,
// the records of the finals and the semi-final figures, all computed once
// when the window loads. One window at a time; the main window stays usable.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lv {

struct GeneralStatisticsFigures;

class GeneralStatistics : public QDialog {
    Q_OBJECT
public:
    explicit GeneralStatistics(QWidget *parent = nullptr);

    // Shows the window: brings the open one to the front, else makes a new
    // one (which computes everything). Returns the window.
    static GeneralStatistics *showWindow();
    // The open window, or nullptr.
    static GeneralStatistics *current();

    std::array<QLabel *, 4> Title{};
    QTreeWidget *VictoryList, *ParticipationList, *MostPointsList, *AverageList;
    QGroupBox *Frame1, *Frame2, *Frame3;
    QLabel *Label1, *Label3, *Label8, *Label4, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
    QLabel *vbMostPoints, *Label2, *vbLessCountry, *Label5, *vbMostParticipations, *Label6, *vbLessParticipations,
        *Label7;
    QLabel *Label21, *Label22, *Label16, *Label15, *Label19, *Label17, *Label20, *Label18, *Label24, *Label23, *Label26,
        *Label25, *Label27, *Label28;
    QPushButton *Command1;

public slots:
    void onListClicked(QTreeWidget *list);
    void onListDoubleClicked(QTreeWidget *list);
    void onCommand1Clicked();

private:
    void createControls();
    void load();
    void showFigures(const GeneralStatisticsFigures &f);
    void selectFirstRows();
    QList<QTreeWidget *> lists() const;
};

} // namespace lv
