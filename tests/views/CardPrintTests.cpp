// Printing the card sheet and the report of all entries (to PDF files).
#include "tests/views/CardTestSupport.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/ScriptedDialogs.h"

#include "larkvale/views/CountryCardData.h"
#include "larkvale/views/SeeCountryPrint.h"
#include "platform/DialogHost.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

using namespace lvtest;

namespace {
// A dialog host whose printer set-up points the printer at a PDF file.
class PdfPrinterHost : public lv::ScriptedDialogHost {
public:
    explicit PdfPrinterHost(QString file) : file_(std::move(file)) {}
    // Points the printer at the PDF file before the scripted set-up gives its answer, so a print
    // that goes ahead writes there. A cancel leaves no file, as the card sheet test checks.
    bool setUpPrinter(QWidget *parent, QPrinter &printer, bool pageRange) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return lv::ScriptedDialogHost::setUpPrinter(parent, printer, pageRange);
    }

private:
    QString file_;
};

struct ScopedPdfPrinter {
    // Installs a PdfPrinterHost as the dialog host for this scope. `host` is for scripting it and
    // is only usable until the destructor clears the host.
    explicit ScopedPdfPrinter(const QString &file)
    {
        auto h = std::make_unique<PdfPrinterHost>(file);
        host = h.get();
        lv::setDialogHost(std::move(h));
    }
    ~ScopedPdfPrinter() { lv::setDialogHost(nullptr); }
    PdfPrinterHost *host;
};

// Counts the page objects in the PDF. The \b keeps "/Type /Pages" from being counted, and -1 means
// the file could not be opened.
int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // fromLatin1 maps each byte to one character, so binary streams in the PDF cannot break the
    // read.
    return static_cast<int>(
        QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// Creates records 1 to count with years from 1957 on, the position i, and a second number kept
// within 1 to 30 by i % 30 + 1.
void writeEntries(const QString &country, int count)
{
    QMap<int, lv::SongRecord> songs;
    for (int i = 1; i <= count; ++i)
        songs.insert(i, song(1956 + i, QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"), i, i % 30 + 1));
    writeSongs(country, songs);
}
}

TEST_F(CardTest, ReportOfAllEntriesTakesSixtySixLinesAPage)
{
    const struct {
        int rows, pages;
    } cases[] = {{65, 1}, {66, 2}, {67, 2}};
    for (const auto &c : cases) {
        const QString country = QStringLiteral("Land%1").arg(c.rows);
        writeEntries(country, c.rows);
        lv::SeeCountry *card = openCard(country);
        card->onShowAllEntriesClicked();
        const QString pdf = folder.file(country + ".pdf");
        {
            ScopedPdfPrinter printer(pdf);
            card->onPrintClicked();
        }
        EXPECT_EQ(pdfPages(pdf), c.pages) << c.rows << " rows";
        // Only the largest case is copied to a kept file for looking at by hand.
        if (c.rows == 67) { // kept for a look at it
            QFile::remove(lvtest::keptFile(QStringLiteral("card-report.pdf")));
            QFile::copy(pdf, lvtest::keptFile(QStringLiteral("card-report.pdf")));
        }
    }
}

TEST_F(CardTest, CardSheetPrintsOnOnePageAndCancelPrintsNothing)
{
    writeSongs(QStringLiteral("Malta"), {{1, song(2000, QStringLiteral("Song"), QStringLiteral("Singer"), 73, 8)}});
    QByteArray lyrics;
    // Sixty lines of lyrics must still fit on the single sheet.
    for (int i = 1; i <= 60; ++i)
        lyrics += "Line " + QByteArray::number(i) + "\r\n";
    writeLyricsBytes(QStringLiteral("Malta"), 2000, lyrics);
    lv::SeeCountry *card = openCard(QStringLiteral("Malta"));

    const QString cancelled = folder.file("cancelled.pdf");
    {
        ScopedPdfPrinter printer(cancelled);
        // A false answer makes the scripted printer set-up cancel, so nothing may be written.
        printer.host->printerAnswers.push_back(false);
        card->onPrintClicked();
        ASSERT_EQ(printer.host->shown.size(), 1u);
        EXPECT_EQ(printer.host->shown[0].kind, "printer");
        EXPECT_FALSE(printer.host->shown[0].pageRange) << "the card offers no choice of pages";
    }
    EXPECT_FALSE(QFile::exists(cancelled));

    const QString pdf = folder.file("card.pdf");
    {
        ScopedPdfPrinter printer(pdf);
        card->onPrintClicked();
    }
    EXPECT_EQ(pdfPages(pdf), 1);
    QFile::remove(lvtest::keptFile(QStringLiteral("card-sheet.pdf")));
    QFile::copy(pdf, lvtest::keptFile(QStringLiteral("card-sheet.pdf")));
}

TEST(CardReport, LinesCutLongTextsAndPadNumbers)
{
    const QString t33(33, QLatin1Char('a')), t34(34, QLatin1Char('b'));
    // Each text column is 35 wide. The 33-character text plus two spaces fills it, the
    // 34-character one is cut to 30 plus "..." and two spaces, "C" is padded, and the empty text
    // gives 35 spaces. The numbers 3 and 42 come out as "03" and "042".
    const QString line =
        lv::report::entryLine(QStringLiteral("1956"), {t33, t34, QStringLiteral("C"), QString()}, 3, 42);
    EXPECT_EQ(line, "1956  " + t33 + "  " + t34.left(30) + "...  " + QStringLiteral("C").leftJustified(35) +
                        QString(35, QLatin1Char(' ')) + "03    042");
    // The year column takes 6 characters, "1956" plus two spaces, so the second heading starts at
    // 6 + 35 = 41.
    EXPECT_EQ(lv::report::columnHeadings().indexOf("Artist"), 6 + 35);
    EXPECT_EQ(lv::report::ruleLine(), QString(158, QLatin1Char('-')));
    const QString title = lv::report::titleLine(QStringLiteral("Larkvale: All entries of Malta"),
                                                QDateTime(QDate(2024, 5, 11), QTime(21, 5, 9)), 2);
    // Only the ends of the title line are fixed: the title and "Printed" on the left, the time and
    // page number on the right.
    EXPECT_TRUE(title.startsWith("Larkvale: All entries of Malta     Printed   "));
    EXPECT_TRUE(title.endsWith("   21:05:09   Page: 2"));
}

TEST(CardReport, LyricsFillTheLeftColumnWithTwentyEightLines)
{
    auto lines = [](int n) {
        QString t;
        for (int i = 1; i <= n; ++i)
            t += QStringLiteral("Line %1\r\n").arg(i);
        return t;
    };
    lv::SeeCountryPrint sheet;
    lv::CardSheetContent content;
    content.lyrics = lines(28);
    sheet.ArrangeAndPrint(content);
    EXPECT_TRUE(sheet.leftColumn().endsWith("Line 28"));
    EXPECT_EQ(sheet.rightColumn(), "");

    content.lyrics = lines(29);
    sheet.ArrangeAndPrint(content);
    EXPECT_TRUE(sheet.leftColumn().endsWith("Line 28"));
    EXPECT_EQ(sheet.rightColumn(), "Line 29\n");
    const int shortHeight = sheet.height();
    content.lyrics = lines(40);
    sheet.ArrangeAndPrint(content);
    EXPECT_EQ(sheet.height(), shortHeight);
}
