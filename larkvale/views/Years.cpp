/*
 * Builds the contest chooser on top of PictureChooser: a group of two radio buttons in the extras
 * area picks semi-finals or finals, and each pick refills the chooser's entries with years from
 * the host records in year order. The chooser is kept as a single window and shown modal; a click
 * on a logo button stores that year in LV().CurrentYear and opens the semi-final window or the
 * contest window, whichever radio button is checked.
 */
#include "larkvale/views/Years.h"
#include "platform/DialogHost.h"

#include "database/Hosts.h"
#include "database/MediaNames.h"
#include "database/Records.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "larkvale/shell/WindowRegistry.h"

#include <QHBoxLayout>
#include <QMainWindow>

namespace lv {
Years::Years(QWidget *parent) : PictureChooser(QStringLiteral("Years"), QStringLiteral("YearButton"), parent)
{
    Options = new QGroupBox(extras);
    Options->setObjectName(QStringLiteral("Options"));
    auto *row = new QHBoxLayout(Options);
    for (int i = 0; i < 2; ++i) {
        OptionsSemi[i] = new QRadioButton(Options);
        OptionsSemi[i]->setObjectName(QStringLiteral("OptionsSemi_%1").arg(i));
        connect(OptionsSemi[i], &QRadioButton::clicked, this, [this, i] { onOptionsSemiClicked(i); });
        row->addWidget(OptionsSemi[i]);
    }
    auto *frame = new QHBoxLayout(extras);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(Options);

    const LanguageTexts lang;
    setWindowTitle(lang.text(QStringLiteral("Common"), QStringLiteral("ChooseAYear")));
    vbCancel->setText(lang.text(QStringLiteral("Common"), QStringLiteral("Cancel")));
    Options->setTitle(lang.text(QStringLiteral("New230"), QStringLiteral("ContestFrameName")));
    OptionsSemi[0]->setText(lang.text(QStringLiteral("New230"), QStringLiteral("SemiFinal")));
    OptionsSemi[1]->setText(lang.text(QStringLiteral("New230"), QStringLiteral("Final")));

    // setChecked does not emit clicked, so the handler is called directly to fill the list when
    // the chooser is made.
    OptionsSemi[1]->setChecked(true);
    onOptionsSemiClicked(1);
}

Years *Years::choose()
{
    Years *chooser = singleWindowOrMake<Years>([] { return new Years(lockableMainWindow()); });
    chooser->showAs(true);
    return chooser;
}

Years *Years::loaded()
{
    return singleWindow<Years>();
}

void Years::onOptionsSemiClicked(int index)
{
    QStringList years;
    for (const HostRecord &host : readHostsInYearOrder())
        if (index == 1 || hasSemiFinal(host.year))
            years << QString::number(host.year);
    setEntries(years);
    // A long list opens on its last page: the latest ten contests.
    if (VScroll1->isEnabled()) {
        // The blocker keeps the scroll bar's valueChanged from reaching its receivers while it
        // jumps to the end; fillButtons is called explicitly just below instead.
        const QSignalBlocker block(VScroll1);
        VScroll1->setValue(VScroll1->maximum());
    }
    fillButtons();
    // Every button is enabled after a refill, including those past the end of a short list, so
    // onButtonClicked must handle a button with no year.
    for (QToolButton *b : Buttons)
        b->setEnabled(true);
}

QString Years::pictureFor(const QString &year) const
{
    return smallLogoFile(year.toInt());
}

void Years::onButtonClicked(int k)
{
    const QString year = entryAt(k);
    if (year.trimmed().isEmpty()) {
        // A button past the end of a short list holds no year: the chooser
        // stays open for another choice.
        showMessage(this,
                    QStringLiteral("This button shows no contest year. Choose one of the years shown, or scroll "
                                   "to see the others."),
                    MsgIcon::Information, MsgButtons::Ok, QStringLiteral("No Entries"));
        return;
    }
    hide();
    // The year is padded with spaces or cut to exactly four characters, e.g. "999" becomes "999 "
    // and "20091" becomes "2009".
    LV().CurrentYear = year.leftJustified(4, QLatin1Char(' '), true);
    if (OptionsSemi[0]->isChecked())
        WindowRegistry::OpenSemiFinalWindow();
    else
        WindowRegistry::OpenContestWindow();
}

} // namespace lv
