/*
 * Searches the song records of every listed country for a text and shows the hits in a sortable
 * list, from which a hit can be opened. searchEntries reads each country's file once and hands it
 * to scanFile, which tests the chosen fields of each record. An ASCII text is compared on the
 * record's bytes with bytesMatch; any other text is compared on the decoded field with
 * fieldMatches. SearchForm gathers the options from its controls, fills results_ and the list, and
 * each row keeps its index in results_. onOpenHit looks the entry up again and opens the country
 * card or the semi-final window through the shared LV state and WindowRegistry.
 */
#include "larkvale/views/SearchForm.h"

#include "larkvale/model/CountryRecords.h"

#include "database/CountryList.h"
#include "database/Cp1252.h"
#include "database/EntryFiles.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/ListSorting.h"
#include "larkvale/views/SemiDetails.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lv {
namespace {

// The four text fields lie at the same places in final and semi-final records.
constexpr int FieldOffsets[4] = {2, 42, 82, 122};
// Each text field is 40 bytes. With FieldOffsets, field f spans FieldOffsets[f] to FieldOffsets[f]
// + 39; for example, the artist field spans bytes 42 to 81.
constexpr int FieldWidth = 40;
// Stored in column 0 of each row, so that a row still finds its hit in results_ after the list is
// sorted by a heading.
constexpr int RowRole = Qt::UserRole; // a row's place in the results

// The search text as the bytes of the records, when it can be compared there
// as it stands: a text of ASCII characters only, whose letters fold only to
// ASCII letters in any record byte (no Windows-1252 letter outside ASCII
// folds to one). Empty when the text must be compared as decoded text.
QByteArray asciiNeedle(const QString &text)
{
    // Any NUL or any code above 0x7F makes the whole text unusable as bytes. For example, "Abba"
    // gives its four bytes, while a text with an accented letter gives an empty array.
    QByteArray out;
    for (QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 0x7F)
            return QByteArray();
        out.append(char(c.unicode()));
    }
    return out;
}

// Folds only A to Z. Every other byte, including those above 0x7F, stays as it is.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// fieldMatches on a field's bytes for an ASCII text. Most places of a field
// do not hold the text's first letter (in either case): those are passed
// over with two comparisons each.
bool bytesMatch(const char *field, int width, const QByteArray &needle, bool wholeWords, bool caseSensitive)
{
    // The needle is never empty here: scanFile calls this only when asciiNeedle gave bytes, and
    // searchEntries returns before scanning for an empty text.
    const int n = int(needle.size());
    const char *text = needle.constData();
    // Only the two cases of the first letter can start a match. With case sensitivity, or when the
    // first character is not a letter, both are the same byte. For "abc" without case, they are
    // 'a' and 'A'.
    const char first = caseSensitive ? text[0] : lowerAscii(text[0]);
    const char firstUpper = !caseSensitive && first >= 'a' && first <= 'z' ? char(first - 'a' + 'A') : first;
    int at = -1;
    // i + n <= width keeps every compared byte inside the field, so a needle longer than 40 bytes
    // finds nothing.
    for (int i = 0; i + n <= width; ++i) {
        const char c = field[i];
        if (c != first && c != firstUpper)
            continue;
        int k = 1;
        if (caseSensitive)
            while (k < n && field[i + k] == text[k])
                ++k;
        else
            while (k < n && lowerAscii(field[i + k]) == lowerAscii(text[k]))
                ++k;
        // Only the first place where the whole needle matches is kept, as in fieldMatches. A later
        // occurrence is never tried for the whole-word test.
        if (k == n) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    if (!wholeWords)
        return true;
    // For example, needle "love" in "my love song" is found at 3. Byte 2 and byte 7 are blanks, so
    // it matches as a whole word. In "lovely", byte 4 is 'l', so it does not.
    const int end = at + n;
    return (at == 0 || field[at - 1] == ' ') && (end >= width || field[end] == ' ');
}

// One read of the country's file; every entry is compared, also once the
// list is full, as the search always has. Only a record that matches is
// judged: a damaged one is left out of the hits and its country goes into
// *damaged.
template <class R>
void scanFile(const CountryRecords<R> &file, const SearchOptions &o, const QByteArray &needle,
              std::vector<SearchHit> &hits, int limit, QStringList *damaged)
{
    // A file known as damaged as a whole reports its country even when none of its matching
    // records is bad.
    bool bad = file.fileDamaged();
    for (qsizetype n = 0; n < file.count(); ++n) {
        const int year = file.yearAt(n);
        // A year of 0 marks a record without an entry. It is skipped before any comparison.
        if (year == 0)
            continue;
        const R &r = file.at(n);
        bool found = false;
        // The loop stops at the first chosen field that matches, so an entry gives at most one hit
        // however many fields hold the text.
        for (int f = 0; f < 4 && !found; ++f) {
            if (!o.fields[size_t(f)])
                continue;
            // The field is read straight from the record's bytes at its offset. The decoded path
            // turns those 40 bytes, blanks included, into text for fieldMatches.
            const char *field = reinterpret_cast<const char *>(r.data()) + FieldOffsets[f];
            found = needle.isEmpty()
                        ? fieldMatches(fromCp1252(field, FieldWidth), o.text, o.wholeWords, o.caseSensitive)
                        : bytesMatch(field, FieldWidth, needle, o.wholeWords, o.caseSensitive);
        }
        // Once the list is full a match is no longer shown, so it is not judged.
        if (!found || hits.size() >= size_t(limit))
            continue;
        // Checked only after a match and while the list has room. A record with an impossible
        // year, or one failing isValid, is left out and marks the file as damaged.
        if (!isPossibleStoredYear(year) || !file.isValid(n)) {
            bad = true;
            continue;
        }
        // recordNo counts from 1, while n counts from 0 in the file.
        hits.push_back({file.country(), year, r.title(), r.artist(), r.composer(), r.lyricist(), int(n + 1)});
    }
    // A country is added once per file, however many damaged records it holds.
    if (bad && damaged)
        damaged->append(file.country());
}

} // namespace

bool fieldMatches(const QString &field, const QString &text, bool wholeWords, bool caseSensitive)
{
    // An empty text never matches any field.
    if (text.isEmpty())
        return false;
    // Only the first occurrence is tested. In "lovely love", the text "love" is found at 0 and
    // fails the whole-word test; the later whole word is never looked at.
    const qsizetype at = field.indexOf(text, 0, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (at < 0)
        return false;
    if (!wholeWords)
        return true;
    const qsizetype end = at + text.size();
    const bool before = at == 0 || field[at - 1] == QLatin1Char(' ');
    const bool after = end >= field.size() || field[end] == QLatin1Char(' ');
    return before && after;
}

std::vector<SearchHit> searchEntries(const SearchOptions &options, const QStringList &countries,
                                     const std::function<void()> &step, int limit, QStringList *damaged)
{
    std::vector<SearchHit> hits;
    if (options.text.isEmpty())
        return hits;
    // Decided once for the whole search. An empty needle sends every field through decoding and
    // fieldMatches.
    const QByteArray needle = asciiNeedle(options.text);
    for (const QString &country : countries) {
        // The option chooses which file type is read. The two branches differ only in the record
        // type.
        if (options.semiFinals) {
            const CountrySemiSongs file = CountrySemiSongs::read(country);
            // A country without the file is skipped before step is called, so the progress box
            // advances only for files that exist.
            if (!file.exists())
                continue;
            if (step)
                step();
            scanFile(file, options, needle, hits, limit, damaged);
        } else {
            const CountrySongs file = CountrySongs::read(country);
            if (!file.exists())
                continue;
            if (step)
                step();
            scanFile(file, options, needle, hits, limit, damaged);
        }
    }
    return hits;
}

// Builds every control in code, names it, takes its texts from LanguageTexts, and starts with
// finals and all four fields chosen.
SearchForm::SearchForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchForm"));
    resize(twips(9600), twips(7200));

    vbExplain = new QLabel(this);
    vbExplain->setObjectName(QStringLiteral("vbExplain"));
    vbExplain->setAlignment(Qt::AlignCenter);
    QFont big = vbExplain->font();
    big.setPointSize(18);
    big.setBold(true);
    vbExplain->setFont(big);

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    QFont tf = Text2->font();
    tf.setPointSize(12);
    Text2->setFont(tf);
    // The filter catches Enter in the text box; see eventFilter.
    Text2->installEventFilter(this);

    auto *fieldsRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        SearchFields[size_t(i)] = new QCheckBox(this);
        SearchFields[size_t(i)]->setObjectName(QStringLiteral("SearchFields_%1").arg(i));
        // Unticking one field box also unticks the all-fields box.
        connect(SearchFields[size_t(i)], &QCheckBox::clicked, this, [this, i] { onSearchFieldClicked(i); });
        fieldsRow->addWidget(SearchFields[size_t(i)]);
    }
    SearchFieldsAll = new QCheckBox(this);
    SearchFieldsAll->setObjectName(QStringLiteral("SearchFieldsAll"));
    connect(SearchFieldsAll, &QCheckBox::clicked, this, &SearchForm::onSearchFieldsAllClicked);
    fieldsRow->addWidget(SearchFieldsAll);
    fieldsRow->addStretch();

    ListWholeWords = new QCheckBox(this);
    ListWholeWords->setObjectName(QStringLiteral("ListWholeWords"));
    CaseSensitive = new QCheckBox(this);
    CaseSensitive->setObjectName(QStringLiteral("CaseSensitive"));
    Options = new QGroupBox(this);
    Options->setObjectName(QStringLiteral("Options"));
    auto *optionsRow = new QHBoxLayout(Options);
    for (int i = 0; i < 2; ++i) {
        OptionsSemi[size_t(i)] = new QRadioButton(Options);
        OptionsSemi[size_t(i)]->setObjectName(QStringLiteral("OptionsSemi_%1").arg(i));
        // Another option empties the list; the hits stay until the next search.
        connect(OptionsSemi[size_t(i)], &QRadioButton::clicked, this, [this] { List1->clear(); });
        optionsRow->addWidget(OptionsSemi[size_t(i)]);
    }
    auto *optionRow = new QHBoxLayout;
    optionRow->addWidget(ListWholeWords);
    optionRow->addWidget(CaseSensitive);
    optionRow->addStretch();
    optionRow->addWidget(Options);

    vbSearch3 = new QPushButton(this);
    vbSearch3->setObjectName(QStringLiteral("vbSearch3"));
    vbSearch3->setDefault(true);
    connect(vbSearch3, &QPushButton::clicked, this, &SearchForm::onSearchClicked);
    vbCancel = new QPushButton(this);
    vbCancel->setObjectName(QStringLiteral("vbCancel"));
    // Inside the document area the form sits in a QMdiSubWindow, so that frame is closed, not only
    // the form.
    connect(vbCancel, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    // Escape acts as Cancel while the focus is in the form or any of its children.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { vbCancel->click(); });
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(Text2, 1);
    textRow->addWidget(vbSearch3);
    textRow->addWidget(vbCancel);

    List1 = new QTreeWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setRootIsDecorated(false);
    List1->setAllColumnsShowFocus(true);
    List1->setUniformRowHeights(true);
    List1->setHeaderLabels({QStringLiteral("Country"), QStringLiteral("Year"), QStringLiteral("Song Title"),
                            QStringLiteral("Artist"), QStringLiteral("Composer"), QStringLiteral("Lyricist")});
    sortOnHeadingClick(List1);
    // The filter lets Enter in the list open the current hit.
    List1->installEventFilter(this);
    connect(List1, &QTreeWidget::itemDoubleClicked, this, &SearchForm::onOpenHit);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vbExplain);
    layout->addLayout(textRow);
    layout->addLayout(fieldsRow);
    layout->addLayout(optionRow);
    layout->addWidget(List1, 1);
    layout->addWidget(StatusBar1);

    const LanguageTexts texts;
    setWindowTitle(QStringLiteral("Larkvale: ") + texts.text("SearchEngine", "Title"));
    vbExplain->setText(texts.text("SearchEngine", "Title"));
    const char *fieldKeys[4] = {"SongTitle", "Artist", "Composer", "Lyricist"};
    for (int i = 0; i < 4; ++i)
        SearchFields[size_t(i)]->setText(texts.text("Common", fieldKeys[i]));
    SearchFieldsAll->setText(texts.text("SearchEngine", "AllFields"));
    ListWholeWords->setText(texts.text("SearchEngine", "Whole"));
    CaseSensitive->setText(texts.text("SearchEngine", "Sensitive"));
    vbSearch3->setText(texts.text("SearchEngine", "Search"));
    vbCancel->setText(texts.text("Common", "Cancel"));
    Options->setTitle(texts.text("New230", "ContestFrameName"));
    OptionsSemi[0]->setText(texts.text("New230", "SemiFinal"));
    OptionsSemi[1]->setText(texts.text("New230", "Final"));

    // Finals are the default. onSearchFieldsAllClicked is called by hand because setChecked does
    // not emit clicked; it ticks all four field boxes.
    OptionsSemi[1]->setChecked(true);
    SearchFieldsAll->setChecked(true);
    onSearchFieldsAllClicked();
}

SearchForm *SearchForm::current()
{
    return singleWindow<SearchForm>();
}

bool SearchForm::showSearch()
{
    QMdiArea *area = WindowRegistry::mdiArea();
    // Reuses the open form when there is one. Otherwise it makes a form that deletes itself on
    // close, framed in the document area when one exists.
    SearchForm *form = singleWindowOrMake<SearchForm>([area] {
        auto *made = new SearchForm;
        made->setAttribute(Qt::WA_DeleteOnClose);
        if (area) {
            QMdiSubWindow *sub = area->addSubWindow(made);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        return made;
    });
    // A framed form is brought forward through its frame; a free-standing form is brought forward
    // by itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        sub->show();
        sub->raise();
        if (area)
            area->setActiveSubWindow(sub);
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
    form->Text2->setFocus();
    return true;
}

void SearchForm::onSearchFieldsAllClicked()
{
    // Ticking the all-fields box ticks every field box. Unticking it leaves the field boxes as
    // they are.
    if (SearchFieldsAll->isChecked())
        for (QCheckBox *b : SearchFields)
            b->setChecked(true);
}

void SearchForm::onSearchFieldClicked(int i)
{
    if (!SearchFields[size_t(i)]->isChecked())
        SearchFieldsAll->setChecked(false);
}

void SearchForm::onSearchClicked()
{
    // An empty text does nothing, so the list and the last results stay.
    if (Text2->text().isEmpty())
        return;
    const WaitCursor busy;
    List1->clear();
    // The sort is reset so that the new rows appear in search order: country list order, then
    // record order.
    clearHeadingSort(List1);
    results_.clear();

    SearchOptions o;
    o.text = Text2->text();
    for (size_t f = 0; f < 4; ++f)
        o.fields[f] = SearchFields[f]->isChecked();
    o.wholeWords = ListWholeWords->isChecked();
    o.caseSensitive = CaseSensitive->isChecked();
    o.semiFinals = OptionsSemi[0]->isChecked();
    QStringList damaged;
    {
        // The progress box lives only for the scan. The block ends it before the damage message
        // and the list are shown.
        ProgressBox progress(QStringLiteral("Please wait while Larkvale is scanning data files..."), 60);
        results_ = searchEntries(
            o, readCountryLines(), [&progress] { progress.step(); }, MaxSearchHits, &damaged);
    }
    // A damaged record that matched is not listed; the user is told of its
    // file once, as the card tells it (the message names songs.lv2).
    if (!o.semiFinals)
        tellDamagedEntryFiles(this, damaged);

    QList<QTreeWidgetItem *> rows;
    for (size_t r = 0; r < results_.size(); ++r) {
        const SearchHit &h = results_[r];
        auto *item = new SortableItem(
            QStringList{h.country, QString::number(h.year), h.title, h.artist, h.composer, h.lyricist});
        // The row's index in results_, which survives any later sort by heading.
        item->setData(0, RowRole, static_cast<int>(r));
        rows << item;
    }
    List1->addTopLevelItems(rows);
    // From now on Enter reaches the list instead of starting a search.
    searched_ = true;
    vbSearch3->setDefault(false);
    StatusBar1->showMessage(QStringLiteral("Total Results :") + QString::number(results_.size()));
    // The four text columns share what remains of the viewport after twips(1850) is set aside.
    // Country and Year take 1100 and 700 twips of that, and each text column gets at least 40
    // pixels. For example, with a 1000-pixel viewport and twips(1850) at 123, each gets 219.
    const int rest = (List1->viewport()->width() - twips(1850)) / 4;
    List1->setColumnWidth(0, twips(1100));
    List1->setColumnWidth(1, twips(700));
    for (int c = 2; c < 6; ++c)
        List1->setColumnWidth(c, std::max(rest, 40));
    if (!rows.isEmpty())
        List1->setCurrentItem(rows.first());
    List1->setFocus();
}

void SearchForm::onOpenHit()
{
    // Uses the current row, so Enter and a double click open the same hit.
    const QTreeWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const int r = item->data(0, RowRole).toInt();
    // Ignores a row whose stored index no longer fits results_.
    if (r < 0 || size_t(r) >= results_.size())
        return;
    const SearchHit hit = results_[size_t(r)];
    const WaitCursor busy;
    // The option selected now decides which file is read; the record is
    // looked for afresh, as the file may have changed since the search.
    if (OptionsSemi[1]->isChecked()) {
        // A final's entry is found by year: the first record of that year in the country's current
        // file is the one opened.
        int entryNo = 0;
        for (const auto &n : entriesOfCountry<SongRecord>(hit.country))
            if (n.record.year() == hit.year) {
                entryNo = n.number;
                break;
            }
        // When the year is no longer in the file, nothing opens and the search window is brought
        // back to the front.
        if (entryNo == 0) {
            Text2->window()->activateWindow();
            return;
        }
        LV().CurrentCountry = hit.country;
        // The card reads these fields when it is made. With OpenAtEntry it starts at
        // CurrentEntryNo rather than at the first entry.
        LV().CountryAction = CountryAction::OpenAtEntry;
        LV().CurrentEntryNo = entryNo;
        WindowRegistry::OpenCountryCard();
    } else {
        bool found = false;
        // For a semi-final only the presence of the year is checked, because that window is opened
        // by country and year.
        for (const auto &n : entriesOfCountry<SemiSongRecord>(hit.country))
            if (n.record.year() == hit.year) {
                found = true;
                break;
            }
        if (!found) {
            Text2->window()->activateWindow();
            return;
        }
        LV().CurrentCountry = hit.country;
        // The year becomes a four-character field, padded with blanks on the right and cut at
        // four. For example, 1999 gives "1999" and 956 gives "956 ".
        LV().CurrentYear = QString::number(hit.year).leftJustified(4, QLatin1Char(' '), true);
        WindowRegistry::OpenSemiFinalWindow();
        // The new window shows the hit's own row.
        const auto &windows = WindowRegistry::SemiFinalWindows();
        if (auto *semi = windows.isEmpty() ? nullptr : qobject_cast<SemiDetails *>(windows.last().data()))
            semi->selectEntry(hit.country, hit.recordNo);
    }
}

bool SearchForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the list opens the current hit and is consumed.
        if (enter && watched == List1) {
            onOpenHit();
            return true;
        }
        // Enter in the text box is always consumed, so once a search has run it does nothing
        // there.
        if (enter && watched == Text2) {
            // The search button is the default button only until the first search.
            if (!searched_)
                onSearchClicked();
            return true;
        }
    }
    // Every other key and event takes the normal path.
    return QWidget::eventFilter(watched, event);
}

} // namespace lv
