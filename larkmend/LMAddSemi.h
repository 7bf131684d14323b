#pragma once
// The semi-final package creator: the semi-final of one year as a table of
// up to 40 entries on two pages, written as the package file
// Larkmends\larkmend<N>.lvu that the next archive carries.
#include "larkmend/CreatorTable.h"

class QGroupBox;
class QStackedLayout;

namespace lv {

class LMAddSemi : public CreatorTable {
    Q_OBJECT
public:
    explicit LMAddSemi(const QString &year, QWidget *parent = nullptr);
    // The window for a year typed in the wizard, or nullptr after a message
    // when the year is refused.
    static LMAddSemi *open(const QString &year);

    static constexpr int Rows = 40;
    int PackageNumber = 0;

public slots:
    void onCommand5Clicked(); // Next 10
    void onCommand4Clicked(); // Previous 10
    void onCommand2Clicked(); // Create File
    void onCommand1Clicked(); // Cancel

private:
    QGroupBox *FrameContest1;
    QGroupBox *FrameContest2;
    QStackedLayout *pages_; // one frame shown at a time, at the same place
    QPushButton *Command5;
    QPushButton *Command4;
    QPushButton *Command2;
    QPushButton *Command1;
};

} // namespace lv
