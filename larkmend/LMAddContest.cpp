/*
 * A final-mode creator table that also gathers a host city, five info lines and an optional logo.
 * From these it writes a numbered work package, moves the work lyrics into it and zips it in the
 * background. open checks the year before any window is built. onCommand2Clicked validates, writes
 * the files and starts the zip, and onZipFinished cleans up or reports. While zipping_ is set, the
 * window is disabled and the Create button, Escape and closing are all ignored; failed clears that
 * state.
 */
#include "larkmend/LMAddContest.h"

#include "larkmend/LetterCheck.h"
#include "database/ProgramFolder.h"
#include "database/Records.h"
#include "database/StoredText.h"
#include "larkmend/CreatorFiles.h"
#include "larkmend/Mendmain.h"
#include "packages/PackageFormat.h"
#include "platform/ClickableLabel.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"
#include "platform/Zip.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv {

namespace {
// The hidden ContestImageS has this size, while Image1 is 1.2 times it, which rounds to 116 by 96.
constexpr QSize Thumbnail(97, 80);
const QString InfoTitle = QStringLiteral("Add New Contest: Info");
// What the city label shows until a city is written.
const QString CityPrompt = QStringLiteral("City");
}

LMAddContest *LMAddContest::open(const QString &year)
{
    // Returns null without building any window when acceptYear refuses the year.
    return acceptYear(year, FirstContestYear) ? new LMAddContest(year) : nullptr;
}

LMAddContest::LMAddContest(const QString &year, QWidget *parent) : CreatorTable(Rows, QStringLiteral("F"), year, parent)
{
    setObjectName(QStringLiteral("LMAddContest"));
    setWindowTitle(QStringLiteral("Add A New Contest"));
    // A table starts without lyrics left over from one that was cancelled.
    clearWorkLyrics();

    QFont big = Label1->font();

    Label2 = new ClickableLabel(CityPrompt, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(big);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    Label2->setFrameShape(QFrame::Box);
    Label2->setMinimumWidth(220);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setToolTip(QStringLiteral("Click to write the host city and the contest's details"));
    connect(Label2, &ClickableLabel::clicked, this, &LMAddContest::onLabel2Clicked);

    Image1 = new ClickableLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(Thumbnail * 1.2);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setText(QStringLiteral("Logo"));
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &ClickableLabel::clicked, this, &LMAddContest::onImage1Clicked);
    ContestImageS = new QLabel(this);
    ContestImageS->setObjectName(QStringLiteral("ContestImageS"));
    ContestImageS->setFixedSize(Thumbnail);
    ContestImageS->hide();

    ContestInfo = new QListWidget(this);
    ContestInfo->setObjectName(QStringLiteral("ContestInfo"));
    ContestInfo->setFixedHeight(90);

    Command2 = new QPushButton(QStringLiteral("Create File"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command2, &QPushButton::clicked, this, &LMAddContest::onCommand2Clicked);
    connect(Command1, &QPushButton::clicked, this, &LMAddContest::onCommand1Clicked);

    // All Rows rows are laid out on a single page, from row 0 to Rows.
    auto *table = buildRows(new QWidget(this), 0, Rows);
    auto *head = new QHBoxLayout;
    head->addWidget(Label1);
    head->addWidget(Label2);
    head->addStretch();
    head->addWidget(Image1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(table);
    layout->addWidget(ContestInfo);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Asks again and again until the answer has no double quote and storedTextRefusal accepts it. The
// label used is the prompt without its colon, so "City:" is checked as "City". The only way out of
// the loop is an accepted answer.
QString LMAddContest::askText(const QString &prompt)
{
    QString proposed;
    for (;;) {
        const QString answer = dialogs().inputBox(this, prompt, InfoTitle, proposed);
        QString label = prompt.trimmed();
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        const QString damaged = storedTextRefusal(label, answer);
        if (!hasDoubleQuote(answer) && damaged.isEmpty())
            return answer;
        // When both problems apply, the stored-text refusal is shown rather than the double-quote
        // message.
        showMessage(this, damaged.isEmpty() ? doubleQuoteMessage() : damaged, MsgIcon::Critical, MsgButtons::Ok,
                    QStringLiteral("Error"));
        // the proposal for the next try: the text without what was refused
        proposed.clear();
        // The next proposal drops double quotes and characters below 0x20 except tab, after
        // withoutUnstorableLetters has run.
        for (const QChar c : withoutUnstorableLetters(answer))
            if (c != QLatin1Char('"') && (c.unicode() >= 0x20 || c == QLatin1Char('\t')))
                proposed += c;
    }
}

QString LMAddContest::city() const
{
    // The prompt text stands for "no city", so a city actually named "City" reads as empty.
    return Label2->text() == CityPrompt ? QString() : Label2->text();
}

void LMAddContest::onLabel2Clicked()
{
    // Each click rewrites all five info lines. An empty city answer keeps the label's earlier
    // text.
    ContestInfo->clear();
    const QString city = askText(QStringLiteral("City:"));
    if (!city.isEmpty())
        Label2->setText(city);
    // The order matters: onCommand2Clicked reads these lines as info(0) to info(4) into
    // PackageContest.
    for (const char *prompt : {"Qualifying Round Date:", "Final Round Date:", "Venue:", "Presenters:", "Final Act:"})
        ContestInfo->addItem(askText(QString::fromLatin1(prompt)));
}

void LMAddContest::onImage1Clicked()
{
    const QString file =
        dialogs().openFile(this, QString(), QStringLiteral("Pictures|*.bmp;*.gif;*.jpg"), ProgramFolder::path());
    if (file.isEmpty())
        return; // a cancelled dialog keeps the logo chosen before
    const QImage picture = loadPicture(file);
    if (picture.isNull()) {
        showMessage(this, QStringLiteral("The picture %1 could not be read.").arg(QDir::toNativeSeparators(file)),
                    MsgIcon::Exclamation, MsgButtons::Ok, larkmendTitle());
        return;
    }
    logo_ = picture;
    Image1->setPixmap(
        QPixmap::fromImage(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    Image1->setToolTip(file);
}

// Restores the cursor and input and clears zipping_, so the window can be retried or closed, then
// shows the error.
void LMAddContest::failed(const QString &description)
{
    unsetCursor();
    setEnabled(true);
    zipping_ = false;
    showPackageError(this, description);
}

void LMAddContest::onCommand2Clicked()
{
    // A click that arrives while the archive is being made does nothing.
    if (zipping_)
        return;
    setCursor(Qt::WaitCursor);
    // PackageNumber holds 1 while the fields are checked, and the first free archive number once
    // they pass.
    PackageNumber = 1;
    if (!checkYear(FirstContestYear) || !checkAllFields(true)) {
        unsetCursor();
        return;
    }
    // The places come from all rows' points as they stand now.
    relabelPlaces();
    PackageNumber = firstFreeArchiveNumber(ProgramFolder::path());
    const int n = PackageNumber;
    const QString year = QString::number(contestYear());

    const QString logoFile = Image1->toolTip();
    if (!logoFile.isEmpty()) {
        const QString folder = workPackageFolder(n);
        if (!QDir().mkpath(folder)) {
            failed(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
            return;
        }
        // The copy keeps the logo's last four characters as its extension. For year 2004,
        // "logo.jpg" becomes "2004.jpg" in the work folder.
        const QString copy = folder + QLatin1Char('/') + year + logoFile.right(4);
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(copy);
        if (!QFile::copy(logoFile, copy)) {
            failed(QStringLiteral("The logo %1 could not be copied to %2.")
                       .arg(QDir::toNativeSeparators(logoFile), QDir::toNativeSeparators(copy)));
            return;
        }
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // The thumbnail is scaled from the logo_ image loaded when it was picked, not read again
        // from the file.
        ContestImageS->setPixmap(QPixmap::fromImage(scaleIntoBox(logo_, ContestImageS->size())));
        const QString thumbnail = folder + QLatin1Char('/') + year + QStringLiteral("s.bmp");
        if (!saveAsBmp(ContestImageS->pixmap().toImage(), thumbnail)) {
            failed(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(thumbnail)));
            return;
        }
    }

    // Missing lines, for example when the city was never clicked, become empty strings.
    auto info = [this](int i) { return i < ContestInfo->count() ? ContestInfo->item(i)->text() : QString(); };
    // The last field records whether a logo was chosen; Image1's tooltip holds its path.
    const PackageContest contest{contestYear(), city(),  info(0), info(1),
                                 info(2),       info(3), info(4), !logoFile.isEmpty()};
    // The contest details come first, followed by the final's entry lines (semi is false).
    const FileResult written = writeWorkPackage(n, formatContestDetails(contest) + entryLines(false));
    if (!written) {
        failed(written.message);
        return;
    }
    // The lyrics are moved only after the package file has been written.
    const FileResult moved = moveWorkLyrics(n);
    if (!moved) {
        failed(moved.message);
        return;
    }
    // Nothing of the window may act until the archive is made.
    zipping_ = true;
    setEnabled(false);
    // The callback runs onZipFinished, which reads the number back from PackageNumber.
    startPackageZip(this, n, [this](const ZipResult &r) { onZipFinished(r); });
}

void LMAddContest::onZipFinished(const ZipResult &result)
{
    // This is the number set in onCommand2Clicked for this package.
    const int n = PackageNumber;
    if (!result.ok) {
        // The work files stay as they are, so the user can try again.
        failed(result.message.isEmpty() ? QStringLiteral("The archive could not be made.") : result.message);
        emit packageFinished(false);
        return;
    }
    // The work files are removed only after a successful archive.
    const FileResult cleaned = cleanUpWorkPackage(n);
    if (!cleaned) {
        failed(cleaned.message);
        emit packageFinished(false);
        return;
    }
    zipping_ = false;
    unsetCursor();
    // The "\r" splits the message before the package's location is shown.
    showPackageSuccess(QStringLiteral("A file was created with information about ESC ") + yearText() +
                           QStringLiteral(" in ") + city() + QStringLiteral(".\rThis file is located at:"),
                       n);
    emit packageFinished(true);
}

void LMAddContest::onCommand1Clicked()
{
    close();
}

// Escape goes through close, so closeEvent applies the same refusal while the archive is being
// made.
void LMAddContest::reject()
{
    if (!zipping_)
        close();
}

void LMAddContest::closeEvent(QCloseEvent *event)
{
    if (zipping_) {
        event->ignore(); // the archive is being made
        return;
    }
    // Closing is otherwise left to CreatorTable.
    CreatorTable::closeEvent(event);
}

} // namespace lv
