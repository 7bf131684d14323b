/*
 * Builds the semi-final table window on CreatorTable, with its rows built into two frames stacked
 * in one place. Previous 10 and Next 10 switch between the frames and disable the button of the
 * page already shown. Create File checks the year and all fields, relabels the places, takes the
 * first free archive number in the program folder and writes the table's lines as a work package
 * under that number, then leaves the window open.
 */
#include "larkmend/LMAddSemi.h"

#include "database/ProgramFolder.h"
#include "database/Records.h"
#include "larkmend/CreatorFiles.h"
#include "packages/PackageFormat.h"
#include "platform/DialogHost.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace lv {

LMAddSemi *LMAddSemi::open(const QString &year)
{
    // Returns nullptr when acceptYear refuses the year against the first semi-final year;
    // otherwise it returns a new window.
    return acceptYear(year, FirstSemiFinalYear) ? new LMAddSemi(year) : nullptr;
}

LMAddSemi::LMAddSemi(const QString &year, QWidget *parent) : CreatorTable(Rows, QStringLiteral("S"), year, parent)
{
    setObjectName(QStringLiteral("LMAddSemi"));
    setWindowTitle(QStringLiteral("Add A New SemiFinal Contest"));

    FrameContest1 = new QGroupBox(this);
    FrameContest1->setObjectName(QStringLiteral("FrameContest1"));
    buildRows(FrameContest1, 0, 20);
    FrameContest2 = new QGroupBox(this);
    FrameContest2->setObjectName(QStringLiteral("FrameContest2"));
    buildRows(FrameContest2, 20, 40);

    Command5 = new QPushButton(QStringLiteral("Next 10"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command4 = new QPushButton(QStringLiteral("Previous 10"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command2 = new QPushButton(QStringLiteral("Create File"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command5, &QPushButton::clicked, this, &LMAddSemi::onCommand5Clicked);
    connect(Command4, &QPushButton::clicked, this, &LMAddSemi::onCommand4Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMAddSemi::onCommand2Clicked);
    connect(Command1, &QPushButton::clicked, this, &LMAddSemi::onCommand1Clicked);

    // Both pages lie at the same place; one is shown at a time.
    pages_ = new QStackedLayout;
    pages_->addWidget(FrameContest1);
    pages_->addWidget(FrameContest2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command4);
    buttons->addWidget(Command5);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    // Label1 comes from CreatorTable and heads both pages.
    layout->addWidget(Label1);
    layout->addLayout(pages_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Called last, once both buttons exist. It shows the first page with Previous 10 disabled.
    onCommand4Clicked();
}

void LMAddSemi::onCommand5Clicked()
{
    pages_->setCurrentWidget(FrameContest2);
    Command4->setEnabled(true);
    Command5->setEnabled(false);
}

void LMAddSemi::onCommand4Clicked()
{
    pages_->setCurrentWidget(FrameContest1);
    Command4->setEnabled(false);
    Command5->setEnabled(true);
}

void LMAddSemi::onCommand2Clicked()
{
    setCursor(Qt::WaitCursor);
    // PackageNumber is 1 while the checks run and is replaced by the free archive number only
    // after they pass.
    PackageNumber = 1;
    // The field checks run only when the year passes; each early exit restores the cursor.
    if (!checkYear(FirstSemiFinalYear) || !checkAllFields(false)) {
        unsetCursor();
        return;
    }
    // Places are relabelled only once the whole table has passed, just before its lines are
    // written.
    relabelPlaces();
    PackageNumber = firstFreeArchiveNumber(ProgramFolder::path());
    // The file keeps every other line waiting under its number: a table of
    // another year, or a contest package whose archive failed.
    const FileResult written = writeWorkPackage(PackageNumber, entryLines(true), contestYear());
    unsetCursor();
    // On failure the window stays open, so the table can be written again.
    if (!written) {
        showPackageError(this, written.message);
        return;
    }
    // On success the window is not closed, so another table can be written from it.
    showMessage(this, QStringLiteral("Semi-final update file has been created!"), MsgIcon::Information, MsgButtons::Ok,
                QStringLiteral("Operation Done"));
}

void LMAddSemi::onCommand1Clicked()
{
    close();
}

} // namespace lv
