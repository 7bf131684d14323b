/*
 * Shows one of twenty fixed hints in a fixed-size dialog. The hint is drawn at random when the
 * window is built and again at each Next Tip click. A random source set by a test replaces the
 * global generator, which lets the test fix which tip appears. The window is a single window that
 * deletes itself on close. On closing it unlocks the main window and clears its slot, so the next
 * opening builds a new window with a new draw.
 */
#include "larkvale/extras/Tips.h"
#include "larkvale/shell/SingleWindow.h"

#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyle>

namespace lv {
namespace {
// A function-local static, so the slot exists on first use. An empty function means no override is
// set, and setRandomSource writes into this same slot.
std::function<double()> &randomSource()
{
    static std::function<double()> source;
    return source;
}

double nextRandom()
{
    // An installed source wins; otherwise the global generator's uniform double in [0, 1) is used.
    if (randomSource())
        return randomSource()();
    return QRandomGenerator::global()->generateDouble();
}
} // namespace

// The order fixes tip numbers: currentTip() k shows entry k - 1 of this list.
QStringList Tips::AllTips()
{
    return {
        QStringLiteral("If you add a multimedia file (picture,sound,video) inside country's directory and declare it "
                       "as this, the file location will not ''break'' if you change the directory of this program"),
        QStringLiteral("You add more countries by selecting ''Add ...a new country'' from Database menu"),
        QStringLiteral("You delete an entry by selecting ''Delete an entry'' from the Database menu"),
        QStringLiteral("If you don't want to see the thumbnail of the pictures, uncheck the ''Show Small Pictures'' "
                       "option in the Settings menu"),
        QStringLiteral("You need to write description for the multimedia files you add because it will help you "
                       "understand what you see or hear"),
        QStringLiteral("If you want to add a multimedia file that is not supported, write the filename in the "
                       "appropriate textbox in the Browse Window"),
        QStringLiteral("Quillmoor Amateurish Team is offering you more FREEWARE programs and games! Visit our Website "
                       "and see it for yourself (URL is shown in the ''Credits'' Window from Information menu"),
        QStringLiteral("If you want to add the logo of a contest, place the picture file inside the LOGOS directory "
                       "(GIF and JPG formats supported)"),
        QStringLiteral("If you don't like our background image from Eurovision, disable it in ''Settings'' menu"),
        QStringLiteral("If you want to disable a country in ''Charts'', uncheck the appropriate checkbox"),
        QStringLiteral("You can undo the last change in a country's database or all countries' database by "
                       "selecting ''Data Recovery'' in ''Database'' menu"),
        QStringLiteral("You can see all multimedia files by selecting ''View''/''Multimedia Stuff''. You can select "
                       "to see all files or only pictures, sounds or videos"),
        QStringLiteral("You can find Multimedia Packages over the internet or create your own using Larkvale Update "
                       "Program"),
        QStringLiteral("Unzip an Update package or Multimedia package in Larkvale's main folder in order to update "
                       "the database and place files in their correct position"),
        QStringLiteral("You can run Larkvale from a read-only drive, like a CD-ROM drive. In this case you will not "
                       "change the default program settings"),
        QStringLiteral("The Translation System is back! See the DOC file for instructions of how you can translate "
                       "Larkvale to your own language"),
        QStringLiteral("You can change the color of background by double clicking on main window (if wallpaper is "
                       "disabled)"),
        QStringLiteral("Downloaded Packages are saved at ''Larkvale\\Downloaded Stuff'' folder for later use"),
        QStringLiteral("Right click to main window to immediately close the active window"),
        QStringLiteral("You can select a country or a contest by clicking in the down arrows of the appropriate "
                       "buttons in Main Window. Available in version 2.30 or later"),
    };
}

Tips::Tips(QWidget *parent) : QDialog(parent, FixedDialogFlags)
{
    setObjectName(QStringLiteral("Tips"));
    // Deleted when closed, so every opening after a close builds and loads a new window, and with
    // it a new tip.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Larkvale: Tips"));
    // The size is given in twips and converted by twips(). The panel and buttons below are placed
    // from width(), so the size must be set before them.
    setFixedSize(twips(5445), twips(3060));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // A white panel across the top, inset 8 pixels on each side; it holds the icon, the heading
    // and the tip text.
    Picture1->setGeometry(8, 8, width() - 16, twips(2100));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    auto *bulb = new QLabel(Picture1);
    bulb->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    bulb->setGeometry(6, 6, 32, 32);

    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(46, 8, Picture1->width() - 54, 24);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label1->setFont(bold);

    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setGeometry(46, 38, Picture1->width() - 54, Picture1->height() - 44);
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    vbNext = new QPushButton(QStringLiteral("Next Tip"), this);
    vbNext->setObjectName(QStringLiteral("vbNext"));
    // Next Tip is kept from being auto-default so that Enter reaches OK, the default button, which
    // closes the window.
    vbNext->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // The buttons sit 10 pixels below the panel, right-aligned: OK 8 pixels from the right edge,
    // and Next Tip 8 pixels to its left.
    const int buttonTop = Picture1->geometry().bottom() + 10;
    cmdOK->setGeometry(width() - 8 - 90, buttonTop, 90, 28);
    vbNext->setGeometry(cmdOK->x() - 8 - 90, buttonTop, 90, 28);
    connect(vbNext, &QPushButton::clicked, this, &Tips::ShowRandomTip);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    const LanguageTexts texts;
    Label1->setText(texts.text(QStringLiteral("MainMenu"), QStringLiteral("SubMenuInfo")) + QStringLiteral("..."));
    // tips_ must be filled before ShowRandomTip, which scales the draw by its size.
    tips_ = AllTips();
    ShowRandomTip();
}

Tips *Tips::showTips()
{
    return showSingleWindow<Tips>();
}

Tips *Tips::loaded()
{
    return singleWindow<Tips>();
}

void Tips::setRandomSource(std::function<double()> source)
{
    randomSource() = std::move(source);
}

void Tips::ShowRandomTip()
{
    // Worked example with 20 tips: a draw of 0.0 gives 0 + 1 = 1, and 0.999 gives 19 + 1 = 20. If
    // a test source returns 1.0, qBound cuts 21 back to 20; a negative draw is raised to 1.
    const int count = static_cast<int>(tips_.size());
    // 1 to count with equal chances; the same tip may come again at once.
    current_ = qBound(1, static_cast<int>(count * nextRandom()) + 1, count);
    DisplayCurrentTip();
}

void Tips::DisplayCurrentTip()
{
    // Text comes from the 1-based current_. value() returns an empty string for an index out of
    // range, such as current_ still at 0.
    if (!tips_.isEmpty())
        lblTipText->setText(tips_.value(current_ - 1));
}

void Tips::reject()
{
    close();
}

void Tips::closeEvent(QCloseEvent *event)
{
    unlockMainWindow();
    // A new opening makes a new window (a new load), also before this one is
    // deleted.
    forgetSingleWindow(this);
    // Accepting lets the close go ahead, and WA_DeleteOnClose then deletes the window.
    event->accept();
}

} // namespace lv
