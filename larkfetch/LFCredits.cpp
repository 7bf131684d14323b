/*
 * Builds a fixed-size credits dialog laid out by absolute geometry: a bold title with the version
 * numbers, a group box naming the makers, three rich-text link labels stacked 22 pixels apart, and
 * an OK button that closes the dialog. Once built, the dialog is centred on the primary screen's
 * available area.
 */
#include "larkfetch/LFCredits.h"

#include "larkfetch/DownloadFiles.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace lv {

namespace {
// Makes one link label at x 16 and the given y. The caption and the address are HTML-escaped
// before they go into the anchor, so a quote or an angle bracket in either cannot break the
// markup.
QLabel *link(const QString &caption, const QString &address, QWidget *parent, const QString &name, int y)
{
    auto *l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), caption.toHtmlEscaped()),
                         parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::RichText);
    l->setOpenExternalLinks(true); // the desktop opens the address
    l->setGeometry(16, y, 260, 18);
    return l;
}
} // namespace

LFCredits::LFCredits(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LFCredits"));
    setWindowTitle(QStringLiteral("Larkfetch: Credits"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(300, 250);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(11);
    Label1->setFont(bold);
    Label1->setGeometry(16, 10, 268, 24);
    // The three numbers come from version constants declared alongside the download window; with
    // 1, 4 and 2 the title ends in v1.4.2.
    Label1->setText(
        QStringLiteral("Larkfetch v%1.%2.%3").arg(LarkfetchMajor).arg(LarkfetchMinor).arg(LarkfetchRevision));

    auto *frame = new QGroupBox(QStringLiteral("Who is responsible for this"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(10, 40, 280, 70);
    auto *creator = new QLabel(QStringLiteral("Creator:"), frame);
    creator->setGeometry(10, 24, 70, 18);
    auto *name = new QLabel(QStringLiteral("The Larkvale team"), frame);
    name->setObjectName(QStringLiteral("CreatorName"));
    name->setGeometry(80, 24, 190, 18);
    auto *made = new QLabel(QStringLiteral("Made in Greece"), frame);
    made->setGeometry(10, 44, 200, 18);

    link(QStringLiteral("Larkvale's home page"), QStringLiteral("https://larkvale.org/"), this,
         QStringLiteral("HyperLink_0"), 120);
    link(QStringLiteral("Write to the author"), QStringLiteral("mailto:author@larkvale.org"), this,
         QStringLiteral("HyperLink_1"), 142);
    link(QStringLiteral("The makers' home page"), QStringLiteral("https://larkvale.org/about/"), this,
         QStringLiteral("HyperLink_2"), 164);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setGeometry(110, 205, 80, 28);
    // QWidget::close hides the dialog, and deletes it only if the caller has set WA_DeleteOnClose
    // on it.
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);

    // Centres the dialog by moving the centre of its own rectangle onto the centre of the screen's
    // available area. With no primary screen, the dialog stays where the window system put it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace lv
