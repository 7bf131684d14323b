/*
 * Lists the years in one country's entries file and moves the country card that opened it to the
 * chosen year. chooseItem stores the pick in the shared LV().GoToYear and accepts; done passes it
 * to the card and then clears it.
 */
#include "larkvale/views/ChooseYear.h"

#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/views/SeeCountry.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace lv {

// The card is the parent, so the chooser is deleted along with the card as well as on close.
ChooseYear::ChooseYear(SeeCountry *card, const QString &country)
    : QDialog(card, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), card_(card)
{
    setObjectName(QStringLiteral("ChooseYear"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(220, 300);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(10, 10, 200, 240);
    QFont f = List1->font();
    f.setBold(true);
    f.setPointSize(12);
    List1->setFont(f);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(60, 260, 100, 30);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // A double click can raise both signals; the first accept hides the dialog, so the isVisible
    // check in chooseItem drops the second.
    connect(List1, &QListWidget::itemDoubleClicked, this, &ChooseYear::chooseItem);
    connect(List1, &QListWidget::itemActivated, this, &ChooseYear::chooseItem);

    // A name that cannot be a plain country name reads no file, which leaves the list empty.
    if (isPlainCountryName(country)) {
        int damaged = 0;
        // The years in order, whatever the order of the records in the file.
        QList<int> years;
        for (const auto &n : SongFile::entries(songsPath(country), nullptr, &damaged))
            years << n.record.year();
        // Ascending; equal years keep the order in which the records were read.
        std::stable_sort(years.begin(), years.end());
        for (int year : years)
            List1->addItem(QString::number(year));
        if (damaged > 0)
            tellDamagedEntryFiles(card, {country});
    }
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    setWindowTitle(LookupLanguageText(QStringLiteral("Common"), QStringLiteral("ChooseYear")) + QStringLiteral("..."));
    Command1->setText(LookupLanguageText(QStringLiteral("Common"), QStringLiteral("Cancel")));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ChooseYear::chooseItem(QListWidgetItem *item)
{
    if (!item || !isVisible())
        return;
    LV().GoToYear = item->text().toInt();
    accept();
}

void ChooseYear::done(int result)
{
    const int year = LV().GoToYear;
    if (result == QDialog::Accepted && year != 0 && card_) {
        WaitCursor wait;
        card_->goToYear(year);
    }
    // Cleared on every close, so a cancelled or later chooser never acts on a stale year.
    LV().GoToYear = 0;
    QDialog::done(result);
}

} // namespace lv
