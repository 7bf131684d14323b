/*
 * Adds a country through one window with a name box, a flag chosen by Browse and shown in a fixed
 * frame, and OK and Cancel buttons. Browse only keeps the loaded picture in flag_ and shows a
 * scaled copy; nothing is written until OK. OK checks the name first: empty, plain, double quote,
 * storable letters, reserved folder, and an existing line in any case. It then makes the country's
 * folder, saves the flag in the large and small FLAGS folders, and inserts the country's line
 * last. Each refusal goes through refuse, which shows the message and returns the focus to the
 * name box.
 */
#include "larkmend/LMAddCountry.h"

#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/ProgramFolder.h"
#include "larkmend/CreatorFiles.h"
#include "larkmend/Mendmain.h"
#include "larkmend/PackageInstaller.h"
#include "larkmend/LetterCheck.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv {

namespace {
// The flag's frame on the window, and the small flag of the toolbars and tables.
constexpr QSize FlagFrame(120, 80);
// The hidden FlagImageS label is fixed at this size. OK stretches the saved large flag into it and
// saves the label's pixmap as the small flag, so this size decides the small flag's pixels.
constexpr QSize SmallFlag(27, 18);
}

LMAddCountry::LMAddCountry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LMAddCountry"));
    // The window deletes itself when closed, so close() after success or Cancel ends its life and
    // no caller may keep the pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Larkvale: Add a New Country"));

    Label1 = new QLabel(QStringLiteral("Name of Country"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2 = new QLabel(QStringLiteral("Flag of Country"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    FlagImage = new QLabel(this);
    FlagImage->setObjectName(QStringLiteral("FlagImage"));
    // Browse scales the picture into this fixed size, so any picture fits the frame; the large
    // file is still saved from the unscaled flag_.
    FlagImage->setFixedSize(FlagFrame);
    FlagImage->setFrameShape(QFrame::Box);
    FlagImageS = new QLabel(this);
    FlagImageS->setObjectName(QStringLiteral("FlagImageS"));
    FlagImageS->setFixedSize(SmallFlag);
    // FlagImageS is never shown; it only serves as the surface the small flag is drawn into at OK.
    FlagImageS->hide();

    Command1 = new QPushButton(QStringLiteral("Browse"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command3 = new QPushButton(QStringLiteral("Cancel"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connect(Command1, &QPushButton::clicked, this, &LMAddCountry::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMAddCountry::onCommand2Clicked);
    connect(Command3, &QPushButton::clicked, this, &LMAddCountry::onCommand3Clicked);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0, Qt::AlignTop);
    grid->addWidget(FlagImage, 1, 1);
    grid->addWidget(Command1, 1, 2, Qt::AlignBottom);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LMAddCountry::onCommand1Clicked()
{
    const QString file =
        dialogs().openFile(this, QStringLiteral("Find File"),
                           QStringLiteral("Pictures (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg|Metafiles (*.wmf)|*.wmf"),
                           ProgramFolder::path());
    // An empty name means the file dialog was cancelled, and any flag chosen before stays.
    if (file.isEmpty())
        return;
    const QImage picture = loadPicture(file);
    // An unreadable picture leaves both the earlier flag_ and the frame unchanged.
    if (picture.isNull()) {
        showMessage(this, QStringLiteral("The picture %1 could not be read.").arg(QDir::toNativeSeparators(file)),
                    MsgIcon::Exclamation, MsgButtons::Ok, larkmendTitle());
        return;
    }
    flag_ = picture;
    FlagImage->setPixmap(QPixmap::fromImage(scaleIntoBox(picture, FlagImage->size())));
}

bool LMAddCountry::refuse(const QString &text)
{
    showMessage(this, text, MsgIcon::Critical, MsgButtons::Ok, larkmendTitle());
    Text1->setFocus();
    // Always returns false, so a caller may stop with "return refuse(...)"; the handlers here
    // ignore the value.
    return false;
}

void LMAddCountry::onCommand2Clicked()
{
    const QString name = Text1->text();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Please write the Name of the Country"));
        return;
    }
    // The name becomes a folder, flag file names and a field of update
    // packages, so it must be one plain name that a package can carry.
    if (!isPlainCountryName(name)) {
        refuse(refusedCountryNameMessage(name));
        return;
    }
    if (hasDoubleQuote(name)) {
        refuse(doubleQuoteMessage());
        return;
    }
    // When this returns true, OK stops without calling refuse, and the name box does not get the
    // focus back from here.
    if (refuseUnstorableLetters(this, {{QStringLiteral("Country"), Text1}}, larkmendTitle()))
        return;
    if (isReservedFolderName(name)) {
        refuse(
            QStringLiteral("\"%1\" is the name of one of Larkvale's own folders and cannot be a country.").arg(name));
        return;
    }
    const QStringList lines = readCountryLines();
    // The exact match is tested first so that a plain duplicate gets the short message. The loop
    // then catches a name that differs only in case, such as "france" against a stored "France",
    // and names the stored spelling.
    if (lines.contains(name)) {
        refuse(QStringLiteral("This Country already exists!"));
        return;
    }
    // Two names differing only in case would share one folder.
    for (const QString &line : lines) {
        if (line.compare(name, Qt::CaseInsensitive) == 0) {
            refuse(QStringLiteral("This Country already exists as \"%1\"!").arg(line));
            return;
        }
    }

    // The folder and the flags first: the list line, written last, is what
    // makes the country appear, so a failure leaves no country without them.
    const QString folder = countryFolder(name);
    // A folder that already exists is accepted as it is, and mkpath also creates any missing
    // parents.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        refuse(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // The flag is optional: when Browse never loaded a picture, no flag files are written and the
    // country is still added.
    if (!flag_.isNull()) {
        const QString large = ProgramFolder::file(QStringLiteral("FLAGS\\L\\") + name + QStringLiteral(".bmp"));
        const QString small = ProgramFolder::file(QStringLiteral("FLAGS\\S\\") + name + QStringLiteral(".bmp"));
        // The results of these mkpath calls are not tested; a missing folder shows up as a failed
        // save below.
        QDir().mkpath(QFileInfo(large).absolutePath());
        QDir().mkpath(QFileInfo(small).absolutePath());
        // Order matters. The large file is written first, the small label is then filled from that
        // saved file, and the small file is saved from the label's pixmap. The && chain stops at
        // the first step that fails.
        const bool saved = saveAsBmp(flag_, large) && StretchBitmapIntoPicture(FlagImageS, large) &&
                           saveAsBmp(FlagImageS->pixmap().toImage(), small);
        if (!saved) {
            refuse(QStringLiteral("The flag of %1 could not be saved in Larkvale's FLAGS folder.").arg(name));
            return;
        }
    }
    // The result tests false on failure and carries the message shown by refuse.
    const FileResult listed = insertCountry(name);
    if (!listed) {
        refuse(listed.message);
        return;
    }
    showMessage(this, QStringLiteral("Country added successfully"), MsgIcon::Information, MsgButtons::Ok,
                larkmendTitle());
    close();
}

void LMAddCountry::onCommand3Clicked()
{
    close();
}

} // namespace lv
