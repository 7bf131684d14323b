/*
 * Builds and drives the header of a contest window: a coloured panel with the title, the year and
 * the city, a host-data list that folds away, and a clickable logo. create places the controls.
 * setUpHostRows must run before fillHostData, because fillHostData writes into the five rows that
 * setUpHostRows makes. toggle folds or unfolds the panel according to its height. The logo's file
 * path is kept in its tooltip, and openLogo reads it back from there.
 */
#include "larkvale/views/ContestHeader.h"

#include "database/Hosts.h"
#include "database/Ordinal.h"
#include "database/ProgramFolder.h"
#include "larkvale/media/PictureViewer.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "platform/Images.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace lv {
namespace {
// Measured in twips: in toggle, a panel taller than this counts as unfolded.
constexpr int HeaderHeightLimit = 1000; // above it the header panel is unfolded

}

ContestHeader ContestHeader::create(QWidget *parent, const QRect &frameTwips, const QRect &logoTwips,
                                    const QColor &background, const QColor &headerColor)
{
    ContestHeader h;
    h.Image1 = placedControl<QLabel>(parent, "Image1",
                                     twipsRect(logoTwips.x(), logoTwips.y(), logoTwips.width(), logoTwips.height()),
                                     {.alignment = Qt::AlignCenter});
    h.Image1->setScaledContents(true);
    h.Image1->setCursor(Qt::PointingHandCursor);
    h.Image1->hide();

    h.Frame1 = new QFrame(parent);
    h.Frame1->setObjectName(QStringLiteral("Frame1"));
    h.Frame1->setGeometry(twips(frameTwips.x()), twips(frameTwips.y()), twips(frameTwips.width()),
                          twips(frameTwips.height()));
    h.Frame1->setAutoFillBackground(true);
    QPalette pal = h.Frame1->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, QColor(255, 255, 255));
    h.Frame1->setPalette(pal);
    h.Frame1->setCursor(Qt::PointingHandCursor);

    // Leaves 120 twips on each side, matching the children's x of 120; a 6000-twip frame gives
    // 5760.
    const int inner = frameTwips.width() - 240;
    const QString moreInfo = QStringLiteral("Click to show more information");
    h.Label2 =
        placedControl<QLabel>(h.Frame1, "Label2", twipsRect(120, 60, inner, 255), {.alignment = Qt::AlignCenter});
    QFont tf(QStringLiteral("MS Sans Serif"));
    tf.setPointSizeF(9.75);
    h.Label2->setFont(tf);
    h.Label2->setToolTip(moreInfo);
    h.vbHeader =
        placedControl<QLabel>(h.Frame1, "vbHeader", twipsRect(120, 330, inner, 450), {.alignment = Qt::AlignCenter});
    QFont hf(QStringLiteral("Arial Black"));
    hf.setPointSizeF(15.75);
    hf.setBold(true);
    h.vbHeader->setFont(hf);
    QPalette hp = h.vbHeader->palette();
    hp.setColor(QPalette::WindowText, headerColor);
    h.vbHeader->setPalette(hp);
    h.vbHeader->setToolTip(moreInfo);

    h.ListDetails = new QTreeWidget(h.Frame1);
    h.ListDetails->setObjectName(QStringLiteral("ListDetails"));
    h.ListDetails->setGeometry(twips(120), twips(840), twips(inner), twips(1335));
    h.ListDetails->setColumnCount(3);
    h.ListDetails->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Sep"), QStringLiteral("Value")});
    h.ListDetails->header()->hide();
    h.ListDetails->setRootIsDecorated(false);
    h.ListDetails->setSelectionMode(QAbstractItemView::NoSelection);
    h.ListDetails->setFocusPolicy(Qt::NoFocus);
    return h;
}

void ContestHeader::setUpHostRows(const LanguageTexts &texts)
{
    ListDetails->clear();
    // The width times 15 is split into one third for the labels and two thirds for the values,
    // each less 200, with 150 for the colon; a 400-pixel list gives 6000, so 1800 and 3800.
    const int listWidth = ListDetails->width() * 15;
    ListDetails->setColumnWidth(0, twips(listWidth / 3 - 200));
    ListDetails->setColumnWidth(1, twips(150));
    ListDetails->setColumnWidth(2, twips(listWidth * 2 / 3 - 200));
    // Fixed order: fillHostData writes the values by row index 0 to 4, in this same order.
    for (const char *key : {"SemiFinalDate", "FinalDate", "Venue", "Presenters", "FinalAct"}) {
        auto *item = new QTreeWidgetItem(ListDetails);
        item->setText(0, texts.text(QStringLiteral("New230"), QLatin1String(key)));
        item->setText(1, QStringLiteral(":"));
    }
    // Folds the panel to the bottom of the year line, which hides the list.
    Frame1->resize(Frame1->width(), vbHeader->y() + vbHeader->height());
}

void ContestHeader::fillHostData(const QString &year, const QString &titleSuffix)
{
    const int y = year.toInt();
    // Every line is read: a later line of the same year wins.
    for (const HostRecord &host : readHosts()) {
        if (host.year != y)
            continue;
        // For 1975, englishOrdinal gets 1975 - 1955 = 20.
        Label2->setText(englishOrdinal(y - 1955) + titleSuffix);
        vbHeader->setText(year + QStringLiteral(", ") + host.city.toUpper());
        const QString values[5] = {host.semiFinalDate, host.finalDate, host.venue, host.presenters, host.finalAct};
        for (int i = 0; i < 5; ++i)
            ListDetails->topLevelItem(i)->setText(2, values[i]);
    }
}

void ContestHeader::loadLogo(const QString &year)
{
    // The .gif logo is preferred to the .jpg one when both exist.
    Image1->hide();
    // The logo stays hidden unless a file is both found and read; an unreadable .gif falls through
    // to the .jpg.
    for (const char *ext : {".gif", ".jpg"}) {
        const QString file = ProgramFolder::file(QStringLiteral("LOGOS\\") + year + QLatin1String(ext));
        if (!QFileInfo(file).isFile())
            continue;
        const QPixmap logo = loadPixmap(file);
        if (logo.isNull())
            continue;
        Image1->setPixmap(logo);
        // openLogo reads this path back.
        Image1->setToolTip(file);
        Image1->show();
        return;
    }
}

void ContestHeader::toggle()
{
    // Unfolding grows the panel to the list's bottom plus 100 twips, which is above the limit, so
    // the next call folds it.
    if (Frame1->height() > twips(HeaderHeightLimit))
        Frame1->resize(Frame1->width(), vbHeader->y() + vbHeader->height());
    else
        Frame1->resize(Frame1->width(), ListDetails->y() + ListDetails->height() + twips(100));
}

bool ContestHeader::isHeaderControl(const QObject *o) const
{
    // Only the panel and its two labels count; the list and the logo do not.
    return o == Frame1 || o == Label2 || o == vbHeader;
}

void ContestHeader::openLogo(QWidget *owner) const
{
    const QString file = Image1->toolTip();
    // Empty until loadLogo has shown a logo, so there is nothing to open.
    if (file.isEmpty())
        return;
    // The hourglass stays up while the viewer or the desktop program starts.
    const WaitCursor busy;
    if (LV().UseInternalViewer)
        ShowPictureInViewer(file);
    else
        OpenWithAssociatedProgram(owner, file);
}

} // namespace lv
