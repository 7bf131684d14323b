/*
 * Start does all its work inside onCommand1Clicked. A PackageInstaller counts the pending
 * packages, then installAll applies them, reporting progress through two callbacks that update and
 * repaint the two bars as it goes. The outcome chooses the closing question, a Yes tries to start
 * Larkvale, and Larkmend ends in every case. started_ makes Start usable once and disables Escape
 * afterwards; running_ makes closeEvent refuse to close while the installation runs. Closing
 * before Start brings the wizard back.
 */
#include "larkmend/LMUpdate.h"

#include "larkmend/Mendmain.h"
#include "larkmend/PackageInstaller.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lv {

LMUpdate::LMUpdate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LMUpdate"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Larkmend: Update Database"));

    Label1 = new QLabel(QStringLiteral("New Updates have been found on Larkvale's folder. The database of the program "
                                       "will be updated. Click ''Start'' to start the procedure..."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->hide();
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->hide();

    Command1 = new QPushButton(QStringLiteral("Start"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &LMUpdate::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMUpdate::onCommand2Clicked);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(Label1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Label2);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label3);
    layout->addWidget(ProgressBar2);
    layout->addLayout(buttons);
    setFixedWidth(440);
}

void LMUpdate::onCommand1Clicked()
{
    // A second Start is ignored, so the packages are never installed twice by one window.
    if (started_)
        return;
    started_ = true;
    running_ = true;
    // Both buttons stay disabled; after Start the window only ends through endLarkmend.
    Command2->setEnabled(false);
    Command1->setEnabled(false);
    // No early return follows, so the wait cursor is always restored before the question is asked.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The installer lives on the stack for the whole installation, and its callbacks capture this
    // window.
    PackageInstaller installer(this);
    const int count = installer.preparePackages();
    // With count 0, a 0..0 range would show Qt's busy indicator; std::max gives 0..1 instead.
    ProgressBar1->setRange(0, std::max(count, 1));
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(0);
    Label2->show();
    ProgressBar1->show();
    // Called for package i of n: moves the package bar and resets the record bar to 0..1 for the
    // new package.
    installer.onPackage = [this](int i, int n) {
        ProgressBar1->setValue(i);
        Label2->setText(QStringLiteral("Update: %1/%2").arg(i).arg(n));
        ProgressBar2->setRange(0, 1);
        ProgressBar2->setValue(0);
        // The installation runs without returning to the event loop, so repaint draws each step
        // immediately.
        Label2->repaint();
        ProgressBar1->repaint();
    };
    // Called for record k of m; std::max(m, 1) keeps the range from being 0..0 when a package
    // holds no records.
    installer.onRecord = [this](int k, int m) {
        Label3->setText(QStringLiteral("Adding Entry: %1/%2").arg(k).arg(m));
        ProgressBar2->setRange(0, std::max(m, 1));
        ProgressBar2->setValue(k);
        Label3->show();
        ProgressBar2->show();
        Label3->repaint();
        ProgressBar2->repaint();
    };

    QString question;
    MsgIcon icon = MsgIcon::Information;
    QString title = QStringLiteral("Updates Installed");
    // Checked in this order: no numbered package, a stopped installation, refused records, and
    // full success.
    if (count == 0) {
        question = QStringLiteral("No update package on Larkvale's folder bears a number (larkmend1.lvu, "
                                  "larkmend2.lvu, ...), so nothing was installed.\r\rDo you want to run Larkvale?");
        icon = MsgIcon::Exclamation;
        title = QStringLiteral("No Updates");
    } else if (!installer.installAll(count)) {
        question = QStringLiteral("The installation stopped before all updates were installed (see the message "
                                  "before). Do you want to run Larkvale?");
        icon = MsgIcon::Exclamation;
        title = QStringLiteral("Updates Not Installed");
    } else if (installer.refusedRecords() > 0) {
        question = QStringLiteral("Operation is done, but not all updates have been installed: %1 record(s) "
                                  "were refused (see the messages before). Do you want to run Larkvale?")
                       .arg(installer.refusedRecords());
        icon = MsgIcon::Exclamation;
    } else {
        question = QStringLiteral("Operation is done! All updates have been installed to the database. Do you "
                                  "want to run Larkvale?");
    }
    QApplication::restoreOverrideCursor();
    // running_ is cleared before endLarkmend, because closeEvent would otherwise ignore the close
    // from closeAllWindows.
    running_ = false;
    // Larkvale is started only on Yes, and a failure to start it gets its own message.
    if (showMessage(this, question, icon, MsgButtons::YesNo, title) == MsgAnswer::Yes &&
        !startSiblingProgram(QStringLiteral("Larkvale")))
        showMessage(this, QStringLiteral("Larkvale could not be started."), MsgIcon::Critical, MsgButtons::Ok,
                    larkmendTitle());
    // Larkmend ends whatever the answer was.
    endLarkmend();
}

void LMUpdate::onCommand2Clicked()
{
    close();
}

void LMUpdate::reject()
{
    // After Start, Escape does nothing.
    if (!started_)
        close();
}

void LMUpdate::closeEvent(QCloseEvent *event)
{
    if (running_) {
        event->ignore(); // the installation is running
        return;
    }
    // Before Start, Cancel, Escape and the close button all return to the wizard; after Start, no
    // wizard is shown.
    if (!started_)
        showWizard();
    event->accept();
}

} // namespace lv
