/*
 * setResult fills the result window with the creator's message and the archive's path. Done,
 * Escape and Go there all finish in onCommand1Clicked, which closes every visible top-level window
 * named LMAddContest or LMMultimedia, brings the wizard back and closes this window. Go there
 * first asks the platform to open the archive folder; if that fails it shows a warning, and the
 * window then finishes as Done does.
 */
#include "larkmend/LMSuccess.h"

#include "database/ProgramFolder.h"
#include "larkmend/Mendmain.h"
#include "packages/PackageFormat.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv {

LMSuccess::LMSuccess(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LMSuccess"));
    // Deleted once closed, so each result needs a new LMSuccess.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Operation Successful!"));

    Label1 = new QLabel(QStringLiteral("Operation Successful!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setBold(true);
    f.setUnderline(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    QFont u = Label3->font();
    u.setUnderline(true);
    Label3->setFont(u);
    Label3->setStyleSheet(QStringLiteral("color: blue"));
    Label4 = new QLabel(QStringLiteral("This is a compressed file and it's ready for distribution over the Internet. "
                                       "Note that you must unzip the above file in Larkvale's folder and run the "
                                       "program in order to install this package."),
                        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);

    Command2 = new QPushButton(QStringLiteral("Go there"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("Done"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &LMSuccess::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMSuccess::onCommand2Clicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);
    setFixedWidth(420);
}

void LMSuccess::setResult(const QString &message, const QString &archivePath)
{
    // The message goes through normaliseLineBreaks before it is displayed.
    Label2->setText(normaliseLineBreaks(message));
    Label3->setText(archivePath);
}

void LMSuccess::onCommand1Clicked()
{
    // Windows are matched by object name and must be visible; any other window, hidden or not,
    // stays open.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QString name = w->objectName();
        if (w->isVisible() && (name == QLatin1String("LMAddContest") || name == QLatin1String("LMMultimedia")))
            w->close();
    }
    hide();
    // showWizard shows the existing wizard that the creators hid, or creates a new one if that
    // wizard was unloaded.
    showWizard();
    close();
}

void LMSuccess::onCommand2Clicked()
{
    // The archive folder is a path under the program folder, named by packageArchiveFolderName.
    const QString folder = ProgramFolder::file(packageArchiveFolderName());
    // A failure only produces a message; the window still finishes as Done does.
    if (!programs().openFolder(folder))
        showMessage(this, QStringLiteral("The folder %1 could not be opened.").arg(QDir::toNativeSeparators(folder)),
                    MsgIcon::Exclamation, MsgButtons::Ok, larkmendTitle());
    onCommand1Clicked();
}

void LMSuccess::reject()
{
    // Escape behaves as Done.
    onCommand1Clicked();
}

} // namespace lv
