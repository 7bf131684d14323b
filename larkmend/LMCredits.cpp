/*
 * Builds a small fixed-size dialog with a version line, a framed maker section holding a mail link
 * and a web link, a home page link and an OK button. Both OK and the window's own close end in
 * closeEvent, which turns every open options window back on before the dialog goes. The dialog
 * deletes itself on close, so each showing builds it anew.
 */
#include "larkmend/LMCredits.h"

#include "larkmend/LMOptions.h"
#include "platform/PlacedControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lv {

namespace {
// Makes a rich-text label holding one anchor. Only the caption is HTML-escaped, so a caption like
// "A & B" shows as typed, while the target goes into the href unchanged. Clicks open the target in
// the desktop's default handler instead of emitting a signal.
QLabel *link(QWidget *parent, const QString &name, const QString &caption, const QString &target)
{
    auto *label = placedControl<QLabel>(parent, name);
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target, caption.toHtmlEscaped()));
    label->setOpenExternalLinks(true);
    return label;
}
}

QString larkmendVersionLine()
{
    return QStringLiteral("Larkmend v2.3.0");
}

LMCredits::LMCredits(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LMCredits"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Larkvale Update Program: Credits"));

    Label1 = new QLabel(larkmendVersionLine(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setBold(true);
    // Scales the inherited size, so a 9 pt default becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    Label1->setFont(big);

    Frame1 = new QGroupBox(QStringLiteral("Who is responsible for this"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label2 = new QLabel(QStringLiteral("Creator:"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("The Larkvale team"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: blue"));
    auto *picture = new QLabel(Frame1);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto *frameLayout = new QVBoxLayout(Frame1);
    auto *maker = new QHBoxLayout;
    maker->addWidget(picture);
    maker->addWidget(Label2);
    maker->addWidget(Label3, 1);
    frameLayout->addLayout(maker);
    frameLayout->addWidget(link(Frame1, QStringLiteral("Hyperlink1"), QStringLiteral("team@larkvale.example"),
                                QStringLiteral("mailto:team@larkvale.example")));
    frameLayout->addWidget(link(Frame1, QStringLiteral("Hyperlink2"), QStringLiteral("The Larkvale team"),
                                QStringLiteral("https://larkvale.example/team/")));

    Label4 = new QLabel(QStringLiteral("Made in Greece"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &LMCredits::onCommand1Clicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame1);
    layout->addWidget(link(this, QStringLiteral("Hyperlink3"), QStringLiteral("Larkvale home page"),
                           QStringLiteral("https://larkvale.example/")));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label4);
    bottom->addStretch();
    bottom->addWidget(Command1);
    layout->addLayout(bottom);
    // Fixes the dialog at the layout's preferred size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LMCredits::onCommand1Clicked()
{
    close();
}

void LMCredits::closeEvent(QCloseEvent *event)
{
    // Scans all top-level windows rather than only the parent, so the options window is enabled
    // again however this dialog was opened.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *options = qobject_cast<LMOptions *>(w))
            options->setEnabled(true);
    event->accept();
}

} // namespace lv
