/*
 * Builds the credits dialog and two free helpers for the Info menu. The constructor makes every
 * child widget, nests them in box and grid layouts, and then fixes the dialog size in twips.
 * Label6 is plain text dressed as a link, and eventFilter turns its left click into
 * onLabel6Clicked. The OK button, Esc (reject) and the close box all end in close(), so closeEvent
 * always unlocks the main window and drops the single-window entry. showFormats and
 * showTranslationHelp only show messages or open program-folder files.
 */
#include "larkvale/extras/Credits.h"
#include "larkvale/shell/SingleWindow.h"

#include "database/ProgramFolder.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "platform/DialogHost.h"
#include "platform/ProgramIcon.h"
#include "platform/Programs.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lv {
namespace {
// A hyperlink label: its caption underlined in the link colour; a click opens
// the address with the desktop.
QLabel *hyperlink(QWidget *parent, const char *name, const QString &caption, const QString &address)
{
    // The caption and the address are HTML-escaped before going into the anchor, so a character
    // such as & or < in either cannot break the rich-text markup.
    auto *l = placedControl<QLabel>(parent, name);
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), caption.toHtmlEscaped()));
    // Opened by the mouse only: a link never takes the keyboard focus, so
    // Enter keeps pressing OK after a link was clicked.
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setFocusPolicy(Qt::NoFocus);
    // With external links open, QLabel hands the href to the desktop on a click instead of only
    // emitting linkActivated.
    l->setOpenExternalLinks(true);
    // The tooltip shows the real address, since the caption can differ from it.
    l->setToolTip(address);
    return l;
}

} // namespace

QString larkvaleVersionLine()
{
    return QStringLiteral("Larkvale v2.3.0");
}

Credits::Credits(QWidget *parent) : QDialog(parent, FixedDialogFlags)
{
    setObjectName(QStringLiteral("Credits"));
    // Each close destroys the dialog; together with forgetSingleWindow in closeEvent, the next
    // showCredits builds a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    const LanguageTexts texts;
    // The title is "Larkvale: " followed by the credits menu caption taken from the language
    // texts.
    setWindowTitle(QStringLiteral("Larkvale: ") +
                   texts.text(QStringLiteral("MainMenu"), QStringLiteral("SubMenuCredits")));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(programIcon(QStringLiteral("Larkvale")).pixmap(48, 48));

    // An empty QRect is passed because the layouts below place the label, not a fixed geometry.
    Label1 = placedControl<QLabel>(this, "Label1", QRect(), {.text = larkvaleVersionLine()});
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setStyleHint(QFont::Serif);
    title.setPointSizeF(15.75);
    title.setBold(true);
    Label1->setFont(title);

    // Underline, blue text and a hand cursor are set by hand; the label has no link markup, so its
    // click arrives only through the event filter installed below.
    Label6 = placedControl<QLabel>(this, "Label6", QRect(), {.text = QStringLiteral("changes in this version")});
    QFont link = Label6->font();
    link.setUnderline(true);
    Label6->setFont(link);
    QPalette blue = Label6->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label6->setPalette(blue);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->installEventFilter(this);

    Hyperlink1 = hyperlink(this, "Hyperlink1", QStringLiteral("Larkvale home page"),
                           QStringLiteral("https://larkvale.example/"));

    Frame1 = new QGroupBox(QStringLiteral("Who is responsible for this"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label2 = placedControl<QLabel>(Frame1, "Label2", QRect(), {.text = QStringLiteral("Creator:")});
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3 = placedControl<QLabel>(Frame1, "Label3", QRect(), {.text = QStringLiteral("The Larkvale team")});
    QFont maker = Label3->font();
    maker.setBold(true);
    maker.setUnderline(true);
    Label3->setFont(maker);
    Label3->setPalette(blue);
    Hyperlink2 = hyperlink(Frame1, "Hyperlink2", QStringLiteral("team@larkvale.example"),
                           QStringLiteral("mailto:team@larkvale.example"));
    Image2 = new QLabel(Frame1);
    Image2->setObjectName(QStringLiteral("Image2"));
    // The size is fixed in twips and the contents are scaled, so the cropped strip below is
    // stretched to fill it.
    Image2->setFixedSize(twips(855), twips(240));
    Image2->setScaledContents(true);
    // Only a 57 by 16 pixel strip is kept, starting 24 pixels down in a 64 by 64 rendering of the
    // icon.
    Image2->setPixmap(programIcon(QStringLiteral("Larkvale")).pixmap(64, 64).copy(0, 24, 57, 16));
    Hyperlink3 = hyperlink(Frame1, "Hyperlink3", QStringLiteral("The makers' web site"),
                           QStringLiteral("https://team.larkvale.example/"));
    Frame2 = new QGroupBox(QStringLiteral("Special Thanks to"), Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label5 = placedControl<QLabel>(Frame2, "Label5", QRect(),
                                   {.text = QStringLiteral("Everyone who sent results, pictures and translations,\n"
                                                           "and the testers of every version.")});
    auto *thanks = new QVBoxLayout(Frame2);
    thanks->addWidget(Label5);

    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(Hyperlink2, 1, 1);
    grid->addWidget(Image2, 2, 0);
    grid->addWidget(Hyperlink3, 2, 1);
    // The thanks box spans both grid columns on row 3, under the image and link rows.
    grid->addWidget(Frame2, 3, 0, 1, 2);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // As the default button, OK is pressed by Enter.
    Command1->setDefault(true);
    // The dialog is closed through close() rather than accept(), so closeEvent runs and the main
    // window is unlocked.
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->addWidget(Label1);
    titles->addWidget(Label6);
    titles->addWidget(Hyperlink1);
    top->addLayout(titles, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame1);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    // The final fixed size overrides the size the layouts would choose.
    setFixedSize(twips(5790), twips(5430));
}

Credits *Credits::showCredits()
{
    return showSingleWindow<Credits>();
}

Credits *Credits::loaded()
{
    return singleWindow<Credits>();
}

void Credits::onLabel6Clicked()
{
    OpenInTextEditor(this, ProgramFolder::file(QStringLiteral("changes.txt")));
}

bool Credits::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release of the left button on Label6 counts; returning true keeps the label from
    // handling that event. Every other event goes to the base filter.
    if (watched == Label6 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        onLabel6Clicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Credits::reject()
{
    close();
}

void Credits::closeEvent(QCloseEvent *event)
{
    // Unlocking happens in closeEvent because the OK button, Esc and the close box all arrive
    // here.
    unlockMainWindow();
    // A new opening makes a new window (a new load), also before this one is
    // deleted.
    forgetSingleWindow(this);
    event->accept();
}

void showFormats(QWidget *owner)
{
    // Each body line ends in CRLF, and an extra "\n" after the heading and the summary gives a
    // blank line between the blocks.
    const QString crlf = QStringLiteral("\r\n");
    const QString empty = QStringLiteral("\n");
    const QString lines[] = {
        QStringLiteral("BMP/DIB,GIF,JPG: Almost every drawing program or Picture Viewing program. These formats are "
                       "supported by MS Internet Explorer so if you have Windows98 or better IE will start"),
        QStringLiteral("WMF: Almost every drawing program or Picture Viewing program."),
        QStringLiteral("WAV,VOC: Almost every Sound Playing or Editing program."),
        QStringLiteral("MP3: MS Media Player, WinAmp or any other program that support sound files."),
        QStringLiteral("RAM,RM: RealPlayer or RealPlayer G2"),
        QStringLiteral("AVI: MS Media Player or any other Video Playing program"),
        QStringLiteral("MOV: QuickTime Player, MS Media Player or any other Video Playing program"),
        QStringLiteral("MPG,MPEG: MS Media Player and some other Video Playing programs"),
    };
    QString text = QStringLiteral("FORMATS AND PROGRAMS THAT SUPPORT THEM") + crlf + empty +
                   QStringLiteral("Below is a summary of some extensions that multimedia files may have and a list "
                                  "of programs that supported these files. When you click on a picture, a sound or a "
                                  "video in this program, a program that supported it will start. If this program "
                                  "doesn't start, you propably don't have a program like this") +
                   crlf + empty;
    // Every format line, the last one included, is followed by CRLF.
    for (const QString &line : lines)
        text += line + crlf;
    // The format list and the trademark notice go out as two separate information boxes, in that
    // order.
    showMessage(owner, text, MsgIcon::Information);
    showMessage(owner,
                QStringLiteral("Internet Explorer,Win98 and Media Player are registered trademarks of Microsoft "
                               "Comporation. RealPlayer and RealPlayer G2 are registered trademarks of "
                               "RealNetworks. QuickTime is registered trademark of Apple Inc. Any other program name "
                               "is trademark of its company"),
                MsgIcon::Information);
}

void showTranslationHelp(QWidget *owner)
{
    const int result = OpenWithAssociatedProgram(owner, ProgramFolder::file(QStringLiteral("translate.pdf")));
    // Any result other than OpenNoProgram returns at once, so the text-file offer appears only
    // when no program for PDF files exists.
    if (result != OpenNoProgram)
        return;
    // The text instructions are opened only on a Yes answer; No leaves nothing open.
    if (showMessage(owner,
                    QStringLiteral("Acrobat Reader cannot be found! Do you want to open instructions as a text file?"),
                    MsgIcon::Critical, MsgButtons::YesNo, QStringLiteral("No Acrobat")) == MsgAnswer::Yes)
        OpenInTextEditor(owner, ProgramFolder::file(QStringLiteral("translate.txt")));
}

} // namespace lv
