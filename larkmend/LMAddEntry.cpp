/*
 * Two windows add a final entry. LMAddEntryOptions takes a country from the list and a year,
 * refuses a year the country already has, stores the country in Mendmain().EntryCountry and opens
 * LMAddEntry for that year. LMAddEntry copies that country when it is built. Its 21 line boxes in
 * EntryText are indexed as follows: 0 is the year, 1 to 4 are the song's texts, 5 to 18 are the
 * seven media files each followed by its description, 19 is points and 20 is place. OK validates
 * all of them, builds a SongRecord, checks again for an entry of the same year under the country
 * lock, inserts the record in year order and writes the lyrics if there are any.
 */
#include "larkmend/LMAddEntry.h"

#include "larkmend/LetterCheck.h"
#include "database/CountryList.h"
#include "database/CountryLock.h"
#include "database/Cp1252.h"
#include "database/EntryFiles.h"
#include "database/Lyrics.h"
#include "database/ProgramFolder.h"
#include "database/Records.h"
#include "database/StoredText.h"
#include "larkmend/CreatorFiles.h"
#include "larkmend/Mendmain.h"
#include "platform/DialogHost.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv {

namespace {

// Shared by both windows: the options window's OK and the entry window's year check give the same
// message.
const QString WrongYear = QStringLiteral("Wrong Year!");
const QString EntryExistsMessage =
    QStringLiteral("An entry for this country already exists! If you want to edit this entry please run ''Larkvale''");

// The year of the country and year window: a whole number from the first
// contest year on.
bool parseEntryYear(const QString &text, int *year)
{
    return parseContestYear(text, FirstContestYear, year);
}

// The name a record stores for a chosen file: inside the country folder a
// name relative to it (with '\'), any other file its full path.
QString storedMediaName(const QString &country, const QString &chosen)
{
    // A name without a leading '/' is taken as already relative, as Browse stores it or as it was
    // typed, and is kept unchanged.
    if (!chosen.startsWith(QLatin1Char('/')))
        return chosen; // already a name relative to the country folder
    const QString folder = QFileInfo(countryFolder(country)).absoluteFilePath();
    // The canonical path is tried as well, so a country folder reached through a symbolic link
    // still matches. It is empty when the folder does not exist, and the isEmpty test then skips
    // it.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString file = QFileInfo(chosen).absoluteFilePath();
    for (const QString &f : {folder, canonicalFolder}) {
        // The '/' appended to the folder stops a folder ".../Spain" from matching a file in
        // ".../Spain2". For example, ".../Spain/img/a.jpg" becomes "img\a.jpg".
        if (!f.isEmpty() && file.startsWith(f + QLatin1Char('/')))
            return file.mid(f.size() + 1).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    // A file outside the country folder keeps its full path.
    return chosen;
}

} // namespace

LMAddEntryOptions::LMAddEntryOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LMAddEntryOptions"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Options for Adding a New Entry"));
    setWindowFlag(Qt::Tool, true); // not in the task bar

    Label1 = new QLabel(QStringLiteral("Country:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QComboBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setEditable(false);
    List1->addItems(countryNames());
    // With no countries the index is -1 and currentText() is empty, which OK reports as an empty
    // database.
    List1->setCurrentIndex(List1->count() > 0 ? 0 : -1);
    List1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Label2 = new QLabel(QStringLiteral("Year:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(4);
    Text1->setFixedWidth(60);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &LMAddEntryOptions::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMAddEntryOptions::onCommand2Clicked);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(List1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Text1, 1, 1, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LMAddEntryOptions::onCommand1Clicked()
{
    int year = 0;
    // The year is tested before the country, so a bad year is reported even when the list is
    // empty.
    if (!parseEntryYear(Text1->text(), &year)) {
        showMessage(this, WrongYear, MsgIcon::Critical, MsgButtons::Ok, larkmendTitle());
        return;
    }
    const QString country = List1->currentText();
    if (country.isEmpty()) {
        showMessage(this, QStringLiteral("There is no country in the database yet. Please add the country first."),
                    MsgIcon::Critical, MsgButtons::Ok, larkmendTitle());
        return;
    }
    // This is only a first check for a quicker message; the entry window checks again under the
    // country's lock before inserting.
    for (const auto &e : readSongEntries(country)) {
        if (e.record.year() == year) {
            showMessage(this, EntryExistsMessage, MsgIcon::Critical, MsgButtons::Ok, larkmendTitle());
            return;
        }
    }
    // Must be set before the next line: the LMAddEntry constructor reads EntryCountry into
    // country_.
    Mendmain().EntryCountry = country;
    // It has no parent and deletes itself on close, so it outlives this options window, which
    // closes next.
    auto *entry = new LMAddEntry(QString::number(year));
    entry->show();
    close();
}

void LMAddEntryOptions::onCommand2Clicked()
{
    close();
}

LMAddEntry::LMAddEntry(const QString &year, QWidget *parent) : QDialog(parent), country_(Mendmain().EntryCountry)
{
    setObjectName(QStringLiteral("LMAddEntry"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Larkvale: Add A New Entry"));

    // The country's name as a shadowed title: yellow over black.
    auto *title = new QWidget(this);
    title->setFixedHeight(40);
    QFont big = font();
    big.setPointSize(18);
    big.setBold(true);
    // Label2 is the black shadow, created first at (8,4). Label1 is created later at (6,2), so it
    // is drawn above it and the black shows 2 pixels down and to the right.
    Label2 = new QLabel(country_, title);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(big);
    Label2->setStyleSheet(QStringLiteral("color: black"));
    Label2->move(8, 4);
    Label1 = new QLabel(country_, title);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(big);
    Label1->setStyleSheet(QStringLiteral("color: #f0d000"));
    Label1->move(6, 2);
    Label2->adjustSize();
    Label1->adjustSize();

    // The limits are 4 for the year, long limits for the seven path boxes 5 to 17, 3 for points
    // (19), 2 for place (20), and SongRecord::TextWidth for the others.
    for (int i = 0; i <= 20; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("EntryText_%1").arg(i));
        int limit = SongRecord::TextWidth;
        if (i == 0)
            limit = 4;
        else if (i == 5 || i == 7 || i == 9 || i == 11 || i == 13 || i == 15 || i == 17)
            limit = 32767; // a path; a longer one than the record keeps is refused at OK
        else if (i == 19)
            limit = 3;
        else if (i == 20)
            limit = 2;
        box->setMaxLength(limit);
        EntryText[static_cast<size_t>(i)] = box;
    }
    // The year is fixed by the options window; it is still parsed again at OK.
    entryText(0)->setText(year);
    entryText(0)->setEnabled(false);

    auto *details = new QGroupBox(QStringLiteral("Song Details"), this);
    auto *dg = new QGridLayout(details);
    const char *detailLabels[] = {"Year", "Song Title", "Artist", "Composer", "Lyrics"};
    for (int i = 0; i <= 4; ++i) {
        dg->addWidget(new QLabel(QString::fromLatin1(detailLabels[i]), details), i, 0);
        dg->addWidget(entryText(i), i, 1);
    }
    entryText(0)->setFixedWidth(60);

    auto *media = new QGroupBox(QStringLiteral("Multimedia"), this);
    auto *mg = new QGridLayout(media);
    int row = 0;
    // The lambda captures row by reference, so each call takes two grid rows: the file row and its
    // description row. The connect lambda copies box, so each Browse knows its own box.
    auto addFile = [&](const QString &label, int box, const QString &buttonName) {
        auto *browse = new QPushButton(QStringLiteral("Browse"), media);
        browse->setObjectName(buttonName);
        connect(browse, &QPushButton::clicked, this, [this, box] { onBrowseClicked(box); });
        mg->addWidget(new QLabel(label, media), row, 0);
        mg->addWidget(entryText(box), row, 1);
        mg->addWidget(browse, row, 2);
        ++row;
        mg->addWidget(new QLabel(QStringLiteral("Description:"), media), row, 0);
        mg->addWidget(entryText(box + 1), row, 1);
        ++row;
    };
    for (int slot = 1; slot <= 5; ++slot) {
        // The box index runs from slot 1 to box 5 up to slot 5 to box 13; each description sits in
        // box+1, from 6 to 14.
        const int box = 3 + 2 * slot;
        addFile(QStringLiteral("Picture #%1:").arg(slot), box, QStringLiteral("vbPicB_%1").arg(box));
    }
    addFile(QStringLiteral("Sound File:"), 15, QStringLiteral("vbSoundB"));
    addFile(QStringLiteral("Video File:"), 17, QStringLiteral("vbVideoB"));

    auto *stats = new QGroupBox(QStringLiteral("Statistics"), this);
    auto *sg = new QHBoxLayout(stats);
    sg->addWidget(new QLabel(QStringLiteral("Points"), stats));
    entryText(19)->setFixedWidth(50);
    sg->addWidget(entryText(19));
    sg->addSpacing(16);
    sg->addWidget(new QLabel(QStringLiteral("Place"), stats));
    entryText(20)->setFixedWidth(40);
    sg->addWidget(entryText(20));
    sg->addWidget(new QLabel(QStringLiteral("st/nd/th"), stats));
    sg->addStretch();

    auto *lyrics = new QGroupBox(QStringLiteral("Lyrics"), this);
    auto *lg = new QVBoxLayout(lyrics);
    LyricsText = new QPlainTextEdit(lyrics);
    LyricsText->setObjectName(QStringLiteral("LyricsText"));
    // Lines are not wrapped, so the lyrics are kept with the line breaks typed.
    LyricsText->setLineWrapMode(QPlainTextEdit::NoWrap);
    LyricsText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LyricsText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lg->addWidget(LyricsText);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    vbCancel = new QPushButton(QStringLiteral("Cancel"), this);
    vbCancel->setObjectName(QStringLiteral("vbCancel"));
    connect(Command1, &QPushButton::clicked, this, &LMAddEntry::onCommand1Clicked);
    connect(vbCancel, &QPushButton::clicked, this, &LMAddEntry::onVbCancelClicked);

    auto *left = new QVBoxLayout;
    left->addWidget(details);
    left->addWidget(stats);
    left->addWidget(lyrics, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(media, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(vbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    resize(860, 560);
}

void LMAddEntry::onBrowseClicked(int box)
{
    QString filter;
    // Boxes 5 to 13 are pictures and 15 is sound; any other box, which is only 17 here, gets the
    // video filter.
    if (box <= 13)
        filter = QStringLiteral("Pictures|*.bmp;*.gif;*.jpg;*.jpeg;*.png");
    else if (box == 15)
        filter = QStringLiteral("Sounds|*.mp3;*.wav;*.wma;*.mid;*.midi;*.ogg;*.ra;*.rm;*.au;*.aif;*.aiff;*.flac;*.m4a;"
                                "*.aac");
    else
        filter = QStringLiteral("Videos|*.avi;*.mpg;*.mpeg;*.mpe;*.wmv;*.mov;*.mp4;*.m4v;*.asf;*.rm;*.ram;*.mkv;"
                                "*.webm;*.ogv;*.flv;*.3gp");
    // Starts in the folder kept in Mendmain().LastBrowsePath, or in the program folder when none
    // is kept.
    const QString start = Mendmain().LastBrowsePath.isEmpty() ? ProgramFolder::path() : Mendmain().LastBrowsePath;
    // The window takes no input while the file dialog is open and is enabled again whatever is
    // chosen.
    setEnabled(false);
    const QString chosen = dialogs().openFile(this, QStringLiteral("Browse"), filter, start);
    setEnabled(true);
    if (!chosen.isEmpty())
        entryText(box)->setText(storedMediaName(country_, chosen));
}

bool LMAddEntry::stop(const QString &text, int focusBox)
{
    // Pops the wait cursor set before the record is built. stop is also used before that point,
    // when no override cursor has been set.
    QApplication::restoreOverrideCursor();
    showMessage(this, text, MsgIcon::Critical, MsgButtons::Ok, larkmendTitle());
    // -1 means no box takes the focus, as for year, folder, lock and insert errors.
    if (focusBox >= 0)
        entryText(focusBox)->setFocus();
    return false;
}

void LMAddEntry::onCommand1Clicked()
{
    // Boxes 1 to 4 are required; the first empty one gets the focus.
    for (int i = 1; i <= 4; ++i) {
        if (entryText(i)->text().isEmpty()) {
            stop(QStringLiteral("You missed important information!"), i);
            return;
        }
    }
    if (entryText(19)->text().isEmpty() || entryText(20)->text().isEmpty()) {
        stop(QStringLiteral("You didn't write the Total Points or the Place of this song. This information is "
                            "required"),
             19);
        return;
    }
    int points = 0;
    if (!parsePoints(entryText(19)->text(), &points)) {
        stop(QStringLiteral("The Total Points must be a whole number."), 19);
        return;
    }
    bool placeOk = false;
    // The place is trimmed and must be 1 to 99, which fits the 2-character box and the quint8 cast
    // below.
    const int place = entryText(20)->text().trimmed().toInt(&placeOk);
    if (!placeOk || place < 1 || place > 99) {
        stop(QStringLiteral("The Place must be a whole number from 1 to 99."), 20);
        return;
    }
    int year = 0;
    if (!parseEntryYear(entryText(0)->text(), &year)) {
        stop(WrongYear, -1);
        return;
    }
    // A letter that the files cannot hold is refused, naming box and letter.
    {
        // File paths and the lyrics are checked too. The labels name the box in the refusal
        // message.
        QList<LetterBox> boxes = {{QStringLiteral("Song Title"), entryText(1)},
                                  {QStringLiteral("Artist"), entryText(2)},
                                  {QStringLiteral("Composer"), entryText(3)},
                                  {QStringLiteral("Lyricist"), entryText(4)}};
        for (int slot = 1; slot <= 5; ++slot) {
            boxes.append({QStringLiteral("Picture #%1").arg(slot), entryText(3 + 2 * slot)});
            boxes.append({QStringLiteral("description of Picture #%1").arg(slot), entryText(4 + 2 * slot)});
        }
        boxes.append({QStringLiteral("Sound File"), entryText(15)});
        boxes.append({QStringLiteral("description of the Sound File"), entryText(16)});
        boxes.append({QStringLiteral("Video File"), entryText(17)});
        boxes.append({QStringLiteral("description of the Video File"), entryText(18)});
        boxes.append({QStringLiteral("Lyrics"), LyricsText});
        if (refuseUnstorableLetters(this, boxes, larkmendTitle()))
            return;
    }
    // A text that Larkvale would read as damaged is refused, naming its field.
    {
        // File names are given no width and texts are given StoredTextWidth. The boxes list runs
        // parallel to texts, so boxes[i] is the box of texts[i]; for example, texts[4] is Picture
        // #1 and boxes[4] is 5. Both lists must be appended in the same order.
        QList<NamedText> texts = {{QStringLiteral("Song Title"), entryText(1)->text(), StoredTextWidth},
                                  {QStringLiteral("Artist"), entryText(2)->text(), StoredTextWidth},
                                  {QStringLiteral("Composer"), entryText(3)->text(), StoredTextWidth},
                                  {QStringLiteral("Lyricist"), entryText(4)->text(), StoredTextWidth}};
        QList<int> boxes = {1, 2, 3, 4};
        for (int slot = 1; slot <= 5; ++slot) {
            texts.append({QStringLiteral("Picture #%1").arg(slot), entryText(3 + 2 * slot)->text()});
            texts.append({QStringLiteral("Description of Picture #%1").arg(slot), entryText(4 + 2 * slot)->text(),
                          StoredTextWidth});
            boxes << 3 + 2 * slot << 4 + 2 * slot;
        }
        texts.append({QStringLiteral("Sound File"), entryText(15)->text()});
        texts.append({QStringLiteral("Description of the Sound File"), entryText(16)->text(), StoredTextWidth});
        texts.append({QStringLiteral("Video File"), entryText(17)->text()});
        texts.append({QStringLiteral("Description of the Video File"), entryText(18)->text(), StoredTextWidth});
        boxes << 15 << 16 << 17 << 18;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // Each text is checked alone, so the first damaged field in this order is reported and
            // its box focused.
            const QString damaged = storedTextRefusal({texts[i]});
            if (!damaged.isEmpty()) {
                stop(damaged, boxes[i]);
                return;
            }
        }
    }
    // A file name longer than the record keeps would name another file.
    for (int box : {5, 7, 9, 11, 13, 15, 17}) {
        // The length is counted in CP1252 bytes, as the record stores them.
        if (toCp1252(entryText(box)->text()).size() > SongRecord::FileWidth) {
            stop(QStringLiteral("The file name is longer than %1 characters. Please choose a file with a shorter "
                                "path.")
                     .arg(SongRecord::FileWidth),
                 box);
            return;
        }
    }

    // The wait cursor stays until stop or the restore before the final question.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SongRecord r;
    r.setYear(static_cast<qint16>(year));
    r.setTitle(entryText(1)->text());
    r.setArtist(entryText(2)->text());
    r.setComposer(entryText(3)->text());
    r.setLyricist(entryText(4)->text());
    // Names are converted again here, so a full path typed into a box that points inside the
    // country folder is stored relative to it.
    auto fileName = [this](int box) { return storedMediaName(country_, entryText(box)->text()); };
    for (int slot = 1; slot <= 5; ++slot) {
        r.setPictureFile(slot, fileName(3 + 2 * slot));
        r.setPictureDescription(slot, entryText(4 + 2 * slot)->text());
    }
    r.setSoundFile(fileName(15));
    r.setSoundDescription(entryText(16)->text());
    r.setVideoFile(fileName(17));
    r.setVideoDescription(entryText(18)->text());
    // The points come from a box of at most 3 characters, as parsed by parsePoints.
    r.setPoints(static_cast<qint16>(points));
    r.setPlace(static_cast<quint8>(place));

    const QString folder = countryFolder(country_);
    // An empty folder name is refused; a missing folder is created with its parents.
    if (folder.isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))) {
        stop(QStringLiteral("The folder of %1 could not be created.").arg(country_), -1);
        return;
    }
    // Decided again under the country's lock, which the insert takes again:
    // an entry of this year added since the window opened (by Larkvale's
    // editor or an install) is not doubled.
    const CountryLock lock(folder);
    // When the lock is not held, the lock's own refusal text is shown and nothing is written.
    if (!lock.isHeld()) {
        stop(lock.refusal(), -1);
        return;
    }
    for (const auto &e : readSongEntries(country_)) {
        if (e.record.year() == year) {
            stop(EntryExistsMessage, -1);
            return;
        }
    }
    // The record is placed among the country's entries by year; a failure shows the returned
    // message.
    const FileResult inserted = insertSongInYearOrder(country_, r);
    if (!inserted) {
        stop(inserted.message, -1);
        return;
    }
    const QString lyrics = LyricsText->toPlainText();
    // Lyrics are optional. If they fail to save, the entry stays added and only a warning is shown
    // before the question below.
    if (!lyrics.isEmpty()) {
        const FileResult written = writeLyrics(lyricsPath(country_, year), lyrics);
        if (!written)
            showMessage(this,
                        QStringLiteral("The entry was added, but its lyrics could not be saved.\r\r") + written.message,
                        MsgIcon::Exclamation, MsgButtons::Ok, larkmendTitle());
    }
    // The normal cursor comes back before the question, so the user does not answer under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (showMessage(this, QStringLiteral("Entry added successfully! Do you want to Add another Entry?"),
                    MsgIcon::Question, MsgButtons::YesNo, larkmendTitle()) == MsgAnswer::Yes) {
        // Yes opens a new, parentless options window that deletes itself when closed.
        auto *options = new LMAddEntryOptions;
        options->show();
    }
    close();
}

void LMAddEntry::onVbCancelClicked()
{
    close();
}

} // namespace lv
