/*
 * Implements a creator's results table together with its two helper windows. CreatorTable keeps
 * its visible per-row widgets (place, flag, country, title, points) in parallel vectors, and the
 * artist, composer and lyricist in three hidden list widgets. Clicking a country cell opens one
 * shared LMSelectCountry window, a title cell opens a modal LMWriteDetails, and a points cell
 * opens an input box. Both windows write back through setCountry and setSong, using a row index
 * and mode they keep in hidden labels. checkAllFields fixes EntryRowCount, which entryLines then
 * walks; the table's year is the text of Label1.
 */
#include "larkmend/CreatorTable.h"

#include "larkmend/LetterCheck.h"
#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/Lyrics.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "database/StoredText.h"
#include "larkmend/CreatorFiles.h"
#include "larkmend/Mendmain.h"
#include "packages/PackageFormat.h"
#include "larkmend/PackageInstaller.h"
#include "platform/ClickableLabel.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"
#include "platform/PlacedControl.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv {

namespace {

const QString ErrorTitle = QStringLiteral("Error");
constexpr QSize SmallFlag(27, 18);
// The most of a waiting lyrics file that the details window loads.
constexpr qint64 MaxLyricsBytes = 1 << 20;

// Every error box in this file has the same title and a critical icon; parent may be null.
void error(QWidget *parent, const QString &text)
{
    showMessage(parent, text, MsgIcon::Critical, MsgButtons::Ok, ErrorTitle);
}

// Table cells are framed, 20 pixels high, use 8-point text and show a pointing cursor; only the
// width differs per column.
ClickableLabel *cell(QWidget *parent, const QString &name, int width)
{
    auto *l = placedControl<ClickableLabel>(parent, name);
    l->setFrameShape(QFrame::Box);
    l->setFixedSize(width, 20);
    QFont f = l->font();
    f.setPointSize(8);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

QString placeText(int place)
{
    return QString::number(place) + QLatin1Char(')');
}

// The small flag of a country: FLAGS\S\<name>.jpg, else .gif, else .bmp.
QString smallFlagOf(const QString &name)
{
    // The extensions are tried in this order and the first existing file wins. An empty result
    // means no flag is shown.
    for (const char *ext : {".jpg", ".gif", ".bmp"}) {
        const QString f = ProgramFolder::file(QStringLiteral("FLAGS\\S\\") + name + QLatin1String(ext));
        if (QFileInfo(f).isFile())
            return f;
    }
    return QString();
}

} // namespace

// rows fixes the table's length for its lifetime. The hidden lists start each row with "0", so
// artist, composer and lyricist read "0" until setSong writes them. The widget vectors are only
// sized here, and buildRows must fill every row before any accessor or slot indexes it.
CreatorTable::CreatorTable(int rows, const QString &mode, const QString &year, QWidget *parent)
    : QDialog(parent), mode_(mode)
{
    // Deleted when closed; closeEvent then returns to the wizard.
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(year, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(20);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List3 = new QListWidget(this);
    List3->setObjectName(QStringLiteral("List3"));
    for (QListWidget *l : {List1, List2, List3}) {
        l->hide();
        for (int i = 0; i < rows; ++i)
            l->addItem(QStringLiteral("0"));
    }
    // Starts as the full row count; checkAllFields may cut it to the first incomplete row.
    EntryRowCount = rows;
    ViewNumber.resize(static_cast<size_t>(rows));
    ViewFlag.resize(static_cast<size_t>(rows));
    ViewCountry.resize(static_cast<size_t>(rows));
    WhatSong.resize(static_cast<size_t>(rows));
    ViewPoints.resize(static_cast<size_t>(rows));
}

// Fills table rows from to to-1 into page, so a long table can be split over several pages. Grid
// row 0 holds headings in columns 1 to 4, leaving the place column bare. Table row i goes to grid
// row i - from + 1, so from 10 to 20 puts row 10 on grid row 1.
QWidget *CreatorTable::buildRows(QWidget *page, int from, int to)
{
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const char *headings[][2] = {
        {"vbFlag", "Flag"}, {"vbCountry", "Country"}, {"vbTitle", "Song Title"}, {"vbPoints", "Points"}};
    for (int c = 0; c < 4; ++c) {
        auto *h = new QLabel(QString::fromLatin1(headings[c][1]), page);
        h->setObjectName(QString::fromLatin1(headings[c][0]));
        QFont b = h->font();
        b.setBold(true);
        h->setFont(b);
        grid->addWidget(h, 0, c + 1);
    }
    for (int i = from; i < to; ++i) {
        const auto k = static_cast<size_t>(i);
        auto *number = new QLabel(placeText(i + 1), page);
        number->setObjectName(QStringLiteral("ViewNumber_%1").arg(i));
        number->setFixedWidth(30);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *flag = new QLabel(page);
        flag->setObjectName(QStringLiteral("ViewFlag_%1").arg(i));
        flag->setFixedSize(SmallFlag);
        flag->setEnabled(false);
        ViewNumber[k] = number;
        ViewFlag[k] = flag;
        ViewCountry[k] = cell(page, QStringLiteral("ViewCountry_%1").arg(i), 160);
        WhatSong[k] = cell(page, QStringLiteral("WhatSong_%1").arg(i), 240);
        ViewPoints[k] = cell(page, QStringLiteral("ViewPoints_%1").arg(i), 60);
        ViewPoints[k]->setAlignment(Qt::AlignCenter);
        // Each lambda captures the table index i, not the grid row, so the slots work on the right
        // row whatever page the cell is on.
        connect(ViewCountry[k], &ClickableLabel::clicked, this, [this, i] { onViewCountryClicked(i); });
        connect(WhatSong[k], &ClickableLabel::clicked, this, [this, i] { onWhatSongClicked(i); });
        connect(ViewPoints[k], &ClickableLabel::clicked, this, [this, i] { onViewPointsClicked(i); });
        const int r = i - from + 1;
        grid->addWidget(number, r, 0);
        grid->addWidget(flag, r, 1);
        grid->addWidget(ViewCountry[k], r, 2);
        grid->addWidget(WhatSong[k], r, 3);
        grid->addWidget(ViewPoints[k], r, 4);
    }
    // The stretch on the row after the last keeps the rows packed at the top when the page is
    // taller than they need.
    grid->setRowStretch(to - from + 1, 1);
    return page;
}

QString CreatorTable::yearText() const
{
    return Label1->text();
}

int CreatorTable::contestYear() const
{
    // Text that is not a number yields 0, which LMSelectCountry treats as no year.
    return Label1->text().trimmed().toInt();
}

QString CreatorTable::country(int i) const
{
    return ViewCountry[static_cast<size_t>(i)]->text();
}

QString CreatorTable::title(int i) const
{
    return WhatSong[static_cast<size_t>(i)]->text();
}

QString CreatorTable::artist(int i) const
{
    // Artist, composer and lyricist live only in the hidden lists, at the same index as the
    // visible row.
    return List1->item(i)->text();
}

QString CreatorTable::composer(int i) const
{
    return List2->item(i)->text();
}

QString CreatorTable::lyricist(int i) const
{
    return List3->item(i)->text();
}

QString CreatorTable::points(int i) const
{
    return ViewPoints[static_cast<size_t>(i)]->text();
}

QString CreatorTable::placeLabel(int i) const
{
    return ViewNumber[static_cast<size_t>(i)]->text();
}

void CreatorTable::setCountry(int i, const QString &name)
{
    const auto k = static_cast<size_t>(i);
    ViewCountry[k]->setText(name);
    // The old flag is cleared first, so an empty name or a country without a flag file leaves the
    // flag blank.
    ViewFlag[k]->clear();
    if (name.isEmpty())
        return;
    const QString flag = smallFlagOf(name);
    if (!flag.isEmpty())
        StretchBitmapIntoPicture(ViewFlag[k], flag);
}

void CreatorTable::setSong(int i, const QString &title, const QString &artist, const QString &composer,
                           const QString &lyricist)
{
    WhatSong[static_cast<size_t>(i)]->setText(title);
    List1->item(i)->setText(artist);
    List2->item(i)->setText(composer);
    List3->item(i)->setText(lyricist);
}

bool CreatorTable::tableShows(const QString &name) const
{
    // Case is ignored, and every row is compared, the row being edited included.
    for (int i = 0; i < rowCount(); ++i)
        if (country(i).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void CreatorTable::onViewCountryClicked(int i)
{
    // One country window serves the whole table: a later click points it at the new row instead of
    // opening another.
    if (select_) {
        select_->setRow(i);
    } else {
        select_ = new LMSelectCountry(this, i);
    }
    select_->show();
    select_->raise();
    select_->activateWindow();
}

void CreatorTable::onWhatSongClicked(int i)
{
    if (country(i).isEmpty()) {
        error(this, QStringLiteral("Please choose a country"));
        return;
    }
    // The details window runs modally on the stack and writes back through setSong before it is
    // accepted.
    LMWriteDetails details(this, i);
    details.exec();
}

void CreatorTable::onViewPointsClicked(int i)
{
    const QString answer =
        dialogs().inputBox(this, QStringLiteral("Total Points:"), QStringLiteral("Add New Contest: Info"), QString());
    const auto k = static_cast<size_t>(i);
    if (!answer.isEmpty()) {
        int value = 0;
        if (!parsePoints(answer, &value)) {
            error(this, QStringLiteral("\"%1\" is not a number of points: the points must be a whole number from 0 "
                                       "to 32767.")
                            .arg(answer));
            return;
        }
        // Only rows above are checked, and a row above without valid points counts as 0, so any
        // positive value under an empty row is refused. Equal points pass and share a place. With
        // 12 above, 15 is refused and the cell is cleared, while 12 is kept.
        for (int j = 0; j < i; ++j) {
            int above = 0;
            if (!parsePoints(points(j), &above))
                above = 0;
            if (above < value) {
                error(this, QStringLiteral("Points are higher than previous ones!"));
                ViewPoints[k]->setText(QString());
                relabelPlaces();
                return;
            }
        }
        ViewPoints[k]->setText(QString::number(value));
    } else {
        // An empty answer clears the row's points.
        ViewPoints[k]->setText(QString());
    }
    relabelPlaces();
}

void CreatorTable::relabelPlaces()
{
    // Places are recomputed for every row after any change, so a tie made or broken anywhere
    // updates each label below it.
    QStringList all;
    for (int i = 0; i < rowCount(); ++i)
        all << points(i);
    const QList<int> places = placesFromPoints(all);
    for (int i = 0; i < rowCount(); ++i)
        ViewNumber[static_cast<size_t>(i)]->setText(placeText(places[i]));
}

int CreatorTable::placeOf(int i) const
{
    // Reads the place back from its label by dropping the trailing ")": "3)" gives 3.
    QString label = placeLabel(i);
    label.chop(1);
    return label.toInt();
}

// Walks only the first EntryRowCount rows, so checkAllFields must run first to cut off empty rows
// at the end. Each row becomes one semi-final or final line, built from its trimmed points and the
// place read from its label.
QByteArray CreatorTable::entryLines(bool semi) const
{
    QByteArray lines;
    const int year = contestYear();
    for (int i = 0; i < EntryRowCount; ++i) {
        const PackageEntry e{country(i),          year,      title(i), artist(i), composer(i), lyricist(i),
                             points(i).trimmed(), placeOf(i)};
        lines += semi ? formatSemiFinalEntry(e) : formatFinalEntry(e);
    }
    return lines;
}

bool CreatorTable::checkAllFields(bool missingInfoMessage)
{
    // AllFieldsOk is false on every early return and true only once EntryRowCount has been set.
    AllFieldsOk = false;
    for (int i = 0; i < rowCount(); ++i) {
        const bool hasCountry = !country(i).isEmpty();
        const bool complete = hasCountry && !title(i).isEmpty() && !points(i).isEmpty();
        // A row is complete when it has a country, a title and points. The first incomplete row
        // decides the result; rows after it are not examined.
        if (complete)
            continue;
        // With missingInfoMessage set, a row that has a country but lacks a title or points is an
        // error rather than the end of the table.
        if (missingInfoMessage && hasCountry) {
            error(this, QStringLiteral("There is missing information for a country's entry!"));
            return false;
        }
        if (showMessage(this,
                        QStringLiteral("You didn't fill some fields in the end of the table! Are you sure there are "
                                       "only %1 participations on this contest?")
                            .arg(i),
                        MsgIcon::Question, MsgButtons::YesNo, larkmendTitle()) != MsgAnswer::Yes)
            return false;
        // The table ends at the first incomplete row. If row index 20 of 25 is empty and the user
        // answers Yes, the question named 20 participations and rows 0 to 19 are written.
        EntryRowCount = i;
        AllFieldsOk = true;
        return true;
    }
    EntryRowCount = rowCount();
    AllFieldsOk = true;
    return true;
}

bool CreatorTable::checkYear(int lowest)
{
    // acceptYear below runs the same check on a given text, with an error box that has no parent.
    int year = 0;
    if (parseContestYear(yearText(), lowest, &year))
        return true;
    error(this, wrongContestYearMessage(yearText(), lowest));
    return false;
}

bool CreatorTable::acceptYear(const QString &year, int lowest)
{
    int value = 0;
    if (parseContestYear(year, lowest, &value))
        return true;
    error(nullptr, wrongContestYearMessage(year, lowest));
    return false;
}

void CreatorTable::closeEvent(QCloseEvent *event)
{
    // The country window is closed with the table, before control returns to the wizard.
    if (select_)
        select_->close();
    event->accept();
    showWizard();
}

// ---------------------------------------------------------------------------

LMSelectCountry::LMSelectCountry(CreatorTable *table, int row) : QDialog(table), table_(table)
{
    setObjectName(QStringLiteral("LMSelectCountry"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Add A New Contest: Select Country"));
    setWindowFlag(Qt::Tool, true); // not in the task bar

    Label1 = new QLabel(QStringLiteral("Choose a Country:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Index 0 is an empty entry, so a current index above 0 means a country was picked from the
    // list.
    Combo1->addItem(QString());
    Combo1->addItems(countryNames());
    Combo1->setCurrentIndex(0);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Combo1->setMaxVisibleItems(20);
    Label3 = new QLabel(QStringLiteral("or write down a new country:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &LMSelectCountry::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMSelectCountry::onCommand2Clicked);
    // Label2 and Label4 are hidden holders: the target row as text, and the table's mode, which
    // decides where song details are copied from.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    Label4 = new QLabel(table->mode(), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    setRow(row);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Combo1);
    layout->addWidget(Label3);
    layout->addWidget(Text1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LMSelectCountry::setRow(int row)
{
    Label2->setText(QString::number(row));
}

void LMSelectCountry::onCommand1Clicked()
{
    // With no table the click does nothing.
    if (!table_)
        return;
    CreatorTable &t = *table_;
    const int r = Label2->text().toInt();
    QString name;
    // A listed country only has to be absent from the table. A typed one must be new to the
    // country list, a plain and unreserved name, storable, free of double quotes, and absent from
    // the table, checked in that order.
    if (Combo1->currentIndex() > 0) {
        name = Combo1->currentText();
        if (t.tableShows(name)) {
            error(this, QStringLiteral("This country already exists on the table!"));
            return;
        }
    } else {
        name = Text1->text();
        if (!name.isEmpty()) {
            if (containsCountryIgnoringCase(readCountryLines(), name)) {
                error(this, QStringLiteral("This country already exists! Please select it from the list."));
                return;
            }
            if (!isPlainCountryName(name) || isReservedFolderName(name)) {
                error(this, refusedCountryNameMessage(name));
                return;
            }
            if (refuseUnstorableLetters(this, {{QStringLiteral("Country"), Text1}}, ErrorTitle))
                return;
            if (hasDoubleQuote(name)) {
                error(this, doubleQuoteMessage());
                return;
            }
            if (t.tableShows(name)) {
                error(this, QStringLiteral("This country already exists on the table!"));
                return;
            }
        }
    }
    // An empty list choice with empty text reaches here with an empty name, which clears the row's
    // country and flag.
    t.setCountry(r, name);

    // The song details of the country's entry in the other round of the year.
    const int year = t.contestYear();
    // Song details are copied only for a named country and a non-zero year. A final table ("F")
    // takes them from the country's semi-final entries, and any other table from its song entries.
    // The first record of the same year is used, with each field trimmed.
    if (!name.isEmpty() && year != 0) {
        auto fill = [&](const auto &entries) {
            for (const auto &e : entries) {
                if (e.record.year() == year) {
                    t.setSong(r, e.record.title().trimmed(), e.record.artist().trimmed(), e.record.composer().trimmed(),
                              e.record.lyricist().trimmed());
                    return;
                }
            }
        };
        if (Label4->text() == QLatin1String("F"))
            fill(readSemiSongEntries(name));
        else
            fill(readSongEntries(name));
    }
    // The window has WA_DeleteOnClose, so closing it also deletes it.
    close();
}

void LMSelectCountry::onCommand2Clicked()
{
    close();
}

// ---------------------------------------------------------------------------

LMWriteDetails::LMWriteDetails(CreatorTable *table, int row) : QDialog(table), table_(table)
{
    setObjectName(QStringLiteral("LMWriteDetails"));
    setWindowTitle(QStringLiteral("Add A New Contest: Song Info"));
    setModal(true);

    vbSongDetails = new QGroupBox(QStringLiteral("Song Details"), this);
    vbSongDetails->setObjectName(QStringLiteral("vbSongDetails"));
    auto *grid = new QGridLayout(vbSongDetails);
    const char *labels[] = {"Song Title:", "Artist:", "Composer:", "Lyricist:"};
    for (int i = 1; i <= 4; ++i) {
        auto *box = new QLineEdit(vbSongDetails);
        box->setObjectName(QStringLiteral("EntryText_%1").arg(i));
        // Each of the four texts is limited to 40 characters as it is typed.
        box->setMaxLength(40);
        box->setMinimumWidth(260);
        EntryText.push_back(box);
        grid->addWidget(new QLabel(QString::fromLatin1(labels[i - 1]), vbSongDetails), i - 1, 0);
        grid->addWidget(box, i - 1, 1);
    }
    Frame1 = new QGroupBox(QStringLiteral("Lyrics"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *lyricsLayout = new QVBoxLayout(Frame1);
    Lyrics = new QPlainTextEdit(Frame1);
    Lyrics->setObjectName(QStringLiteral("EntryText_5"));
    Lyrics->setLineWrapMode(QPlainTextEdit::NoWrap);
    Lyrics->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Lyrics->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lyricsLayout->addWidget(Lyrics);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &LMWriteDetails::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMWriteDetails::onCommand2Clicked);
    // Hidden row index and table mode, read back by onCommand1Clicked.
    Label1 = new QLabel(QString::number(row), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    Label2 = new QLabel(table->mode(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vbSongDetails);
    layout->addWidget(Frame1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    resize(420, 480);

    // Existing details are loaded only when the row has a title, so the boxes start empty rather
    // than showing the lists' initial "0".
    if (!table->title(row).isEmpty()) {
        entryText(1)->setText(table->title(row));
        entryText(2)->setText(table->artist(row));
        entryText(3)->setText(table->composer(row));
        entryText(4)->setText(table->lyricist(row));
    }
    const bool final = table->mode() == QLatin1String("F");
    // Lyrics can be edited only for a final table. The country's waiting file in the temp folder
    // is loaded when it exists and holds at most 1 MB, with its lines joined by LF.
    Frame1->setEnabled(final);
    if (final) {
        const QString file = workLyricsFile(table->country(row));
        if (QFileInfo(file).isFile() && QFileInfo(file).size() <= MaxLyricsBytes)
            Lyrics->setPlainText(readLyricsLines(file).join(QLatin1Char('\n')));
    }
}

void LMWriteDetails::onCommand1Clicked()
{
    if (!table_)
        return;
    const bool final = Label2->text() == QLatin1String("F");
    // The final needs all four texts, the semi-final the title and artist.
    const int required = final ? 4 : 2;
    // The boxes are checked in order, and the first empty one gets the focus.
    for (int i = 1; i <= required; ++i) {
        if (entryText(i)->text().isEmpty()) {
            error(this, QStringLiteral("You missed important information!"));
            entryText(i)->setFocus();
            return;
        }
    }
    const char *labels[] = {"", "Song Title", "Artist", "Composer", "Lyricist"};
    {
        // All four boxes, the optional ones included, are checked for letters that cannot be
        // stored, and so are the lyrics in a final.
        QList<LetterBox> boxes;
        for (int i = 1; i <= 4; ++i)
            boxes.append({QString::fromLatin1(labels[i]), entryText(i)});
        if (final)
            boxes.append({QStringLiteral("Lyrics"), Lyrics});
        if (refuseUnstorableLetters(this, boxes, ErrorTitle))
            return;
    }
    // Each box is then checked for a double quote and then by storedTextRefusal against
    // StoredTextWidth. The first box that fails gets the focus, and nothing is saved.
    for (int i = 1; i <= 4; ++i) {
        if (hasDoubleQuote(entryText(i)->text())) {
            error(this, doubleQuoteMessage());
            entryText(i)->setFocus();
            return;
        }
        const QString damaged =
            storedTextRefusal({{QString::fromLatin1(labels[i]), entryText(i)->text(), StoredTextWidth}});
        if (!damaged.isEmpty()) {
            error(this, damaged);
            entryText(i)->setFocus();
            return;
        }
    }
    const int r = Label1->text().toInt();
    // The row is updated before the lyrics are written; if writing fails, the dialog stays open
    // with the error shown.
    table_->setSong(r, entryText(1)->text(), entryText(2)->text(), entryText(3)->text(), entryText(4)->text());
    if (final) {
        // Empty lyrics delete the country's waiting file instead of writing one.
        const FileResult written = writeWorkLyrics(table_->country(r), Lyrics->toPlainText());
        if (!written) {
            error(this, written.message);
            return;
        }
    }
    // accept() ends the exec() that the table started.
    accept();
}

void LMWriteDetails::onCommand2Clicked()
{
    reject();
}

} // namespace lv
