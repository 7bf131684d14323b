/*
 * The wizard builds six disabled option buttons, then applyStartMode either enables and selects
 * the one task that a pending package or the command line forces, or enables every task but
 * "Update database". A click stores the option's index + 1 in the shared Mendmain().WizardChoice,
 * and OK reads that value back, asks a year for the two contest creators, and opens the task
 * through taskWindowFactory. A double click on an enabled option is caught by the event filter and
 * acts as that click followed by OK. Exit and Escape end Larkmend, while closing the window only
 * marks the wizard unloaded before it is deleted.
 */
#include "larkmend/LMOptions.h"

#include "larkmend/CreatorFiles.h"

#include "database/Hosts.h"
#include "database/Records.h"
#include "database/ProgramFolder.h"
#include "larkmend/LMCredits.h"
#include "larkmend/LMUpdate.h"
#include "larkmend/Mendmain.h"
#include "platform/DialogHost.h"

#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lv {

namespace {
// Captions in the order of WhatToAdd; index i becomes WizardChoice i + 1, so "Update database" is
// choice 5 and the semi-final creator is choice 6.
const char *const Captions[6] = {"Add A New Country",           "Add A New Entry", "Create A New Final Contest",
                                 "Create A Multimedia Package", "Update database", "Create A New Semifinal Contest"};
}

LMOptions::LMOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LMOptions"));
    // Deleted once closed; showWizard checks isUnloaded so that it never reuses a wizard in this
    // state.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Larkvale Add Wizard"));

    Label1 = new QLabel(QStringLiteral("What do you want to do?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *options = new QVBoxLayout;
    options->addWidget(Label1);
    for (int i = 0; i < 6; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(Captions[i]), this);
        b->setObjectName(QStringLiteral("WhatToAdd_%1").arg(i));
        // Each option starts unusable; applyStartMode decides which ones to enable.
        b->setEnabled(false);
        // QRadioButton has no double-click signal, so double clicks reach onWhatToAddDoubleClicked
        // only through this filter.
        b->installEventFilter(this);
        // clicked is emitted for user clicks, not for setChecked, which is why applyStartMode
        // calls onWhatToAddClicked itself.
        connect(b, &QRadioButton::clicked, this, [this, i] { onWhatToAddClicked(i); });
        WhatToAdd[static_cast<size_t>(i)] = b;
        options->addWidget(b);
    }
    options->addStretch();

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command11 = new QPushButton(QStringLiteral("Credits"), this);
    Command11->setObjectName(QStringLiteral("Command11"));
    Command11->setToolTip(QStringLiteral("Info"));
    connect(Command1, &QPushButton::clicked, this, &LMOptions::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMOptions::onCommand2Clicked);
    connect(Command11, &QPushButton::clicked, this, &LMOptions::onCommand11Clicked);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addLayout(options, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command11);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog keeps the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    applyStartMode();
}

void LMOptions::applyStartMode()
{
    // The mode comes from the command line text and from the packages waiting in the program
    // folder.
    const WizardStartMode mode = wizardStartMode(Mendmain().UpdateProgramArgument, ProgramFolder::path());
    // -1 means that no single task is forced.
    int only = -1;
    switch (mode) {
    // Index 4 is WizardChoice 5, which OK turns into the installer window.
    case WizardStartMode::Update: only = 4; break;
    case WizardStartMode::AddCountry: only = 0; break;
    case WizardStartMode::AddEntry: only = 1; break;
    case WizardStartMode::FreeChoice: break;
    }
    if (only >= 0) {
        whatToAdd(only)->setEnabled(true);
        whatToAdd(only)->setChecked(true);
        // setChecked stores no choice, so the slot is called directly; OK then works without the
        // user clicking the option.
        onWhatToAddClicked(only);
    } else {
        // Index 4 (Update database) stays disabled here; only the Update start mode enables it.
        for (int i : {0, 1, 2, 3, 5})
            whatToAdd(i)->setEnabled(true);
    }
}

void LMOptions::onWhatToAddClicked(int i)
{
    // The choice is kept in the shared Mendmain state rather than in the dialog, and
    // onCommand1Clicked reads it from there.
    Mendmain().WizardChoice = i + 1;
}

void LMOptions::onWhatToAddDoubleClicked(int i)
{
    Mendmain().WizardChoice = i + 1;
    onCommand1Clicked();
}

bool LMOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double click on one of the six options, and only on an enabled one, is consumed;
    // every other event goes to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 6; ++i) {
            if (watched == whatToAdd(i) && whatToAdd(i)->isEnabled()) {
                whatToAdd(i)->setChecked(true);
                onWhatToAddDoubleClicked(i);
                // Returning true consumes the double click, so the button does not handle it as
                // well.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString LMOptions::askYear(int choice)
{
    // Choice 3 is the final creator; any other choice asked here is treated as the semi-final.
    const bool final = choice == 3;
    const QString answer =
        dialogs().inputBox(this, QStringLiteral("What Year do you want to add?"),
                           final ? QStringLiteral("Add New Contest: Year") : QStringLiteral("Add New SemiFinal: Year"),
                           QString::number(QDate::currentDate().year()));
    // An empty answer yields "", and the caller then opens nothing.
    if (answer.isEmpty())
        return QString();
    // A year is a whole number of a contest that can have one (from 1956, or
    // 2004 for a semi-final); anything else ("2005abc", "20 05", "..\\x") is
    // refused here, so that the creator never gets a year it cannot use.
    int year = 0;
    // The lowest accepted year depends on the kind of contest.
    const int lowest = final ? lv::FirstContestYear : lv::FirstSemiFinalYear;
    // The answer is trimmed first, so " 2005 " is accepted as 2005.
    if (!parseContestYear(answer.trimmed(), lowest, &year)) {
        showMessage(this, wrongContestYearMessage(answer, lowest), MsgIcon::Exclamation, MsgButtons::Ok,
                    QStringLiteral("Not a year"));
        return QString();
    }
    {
        const QString warning =
            final ? QStringLiteral("There is info for this year. Make sure there is no information for this Final "
                                   "Contest in the database before creating the update file!")
                  : QStringLiteral("There is info for this year. Make sure there is no information for this "
                                   "Semi-Final Contest in the database before creating the update file!");
        // Each hosts record of that year gives its own warning, so two records give two messages;
        // the warnings never stop the creation.
        for (const HostRecord &host : readHosts()) {
            if (host.year == year)
                showMessage(this, warning, MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Be careful"));
        }
    }
    // The trimmed text is returned, not the parsed number.
    return answer.trimmed();
}

void LMOptions::onCommand1Clicked()
{
    const int choice = Mendmain().WizardChoice;
    // With no option clicked yet (0), OK does nothing.
    if (choice < 1 || choice > 6)
        return;
    // The wizard closes and is marked unloaded; if the installer is closed before Start,
    // showWizard creates a new wizard.
    if (choice == 5) {
        auto *update = new LMUpdate;
        update->show();
        close();
        return;
    }
    QString year;
    // Only the contest creators ask for a year; with no year the wizard stays as it is.
    if (choice == 3 || choice == 6) {
        year = askYear(choice);
        if (year.isEmpty())
            return;
    }
    // A second OK while an addition window is open brings that window forward.
    QPointer<QWidget> *addition = choice == 1 || choice == 2 ? &additions_[choice - 1] : nullptr;
    // A QPointer becomes null once its window is destroyed, so after that OK opens a new addition
    // window.
    if (addition && *addition) {
        (*addition)->show();
        (*addition)->raise();
        (*addition)->activateWindow();
        return;
    }
    const TaskWindowFactory factory = taskWindowFactory(choice);
    if (!factory)
        return;
    QWidget *window = factory(year);
    // nullptr means the task window refused to open; the wizard stays shown.
    if (!window)
        return;
    // Only choices 1 and 2 are remembered, which keeps one window of each of these kinds.
    if (addition)
        *addition = window;
    window->show();
    // The creators take the place of the wizard until they close; the
    // additions open beside it.
    if (choice == 3 || choice == 4 || choice == 6)
        hide();
}

void LMOptions::onCommand2Clicked()
{
    // endLarkmend closes every window, including this one, and stops the event loop.
    endLarkmend();
}

void LMOptions::onCommand11Clicked()
{
    auto *credits = new LMCredits;
    credits->show();
}

void LMOptions::reject()
{
    // Escape ends the program instead of only hiding the dialog.
    onCommand2Clicked();
}

void LMOptions::closeEvent(QCloseEvent *event)
{
    // Closing unloads the wizard (Exit and Escape end the program instead).
    unloaded_ = true;
    // Once accepted, the window closes and is deleted because of WA_DeleteOnClose.
    event->accept();
}

} // namespace lv
