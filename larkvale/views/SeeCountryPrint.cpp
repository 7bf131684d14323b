/*
 * Builds an off-screen widget that mirrors the country card as a printable sheet, and draws the
 * entries report line by line with a painter. printCardSheet keeps one SeeCountryPrint for the
 * whole run. ArrangeAndPrint fills its labels, fits each text, splits the lyrics into two columns
 * and sets the sheet's height from the left column before the sheet is rendered scaled onto the
 * page. printEntriesReport takes its lines from the report helpers, works in points and starts a
 * new page with a fresh heading after each full page of rows.
 */
#include "larkvale/views/SeeCountryPrint.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include "larkvale/views/CountryCardData.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace lv {

namespace {

// Every sheet font is built from scratch, so the printed text does not depend on an inherited
// widget font. The style hint lets Qt pick another serif face when the named one is missing.
QFont serif(qreal points, bool bold, bool italic = false, bool underline = false)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// A whole text in a fixed width: the font shrinks until the text fits.
void setFitted(QLabel *label, const QString &text)
{
    QFont f = label->font();
    // Each call starts again from the application's default point size, so a label shrunk for a
    // long text grows back for a short one. It then steps down by half a point while the bold text
    // is wider than the label, stopping at 5 points even if it still overflows. For example, a
    // text that fits only at 8 points takes two steps from 9.
    f.setPointSizeF(QFont().pointSizeF());
    f.setBold(true);
    while (f.pointSizeF() > 5 && QFontMetrics(f).horizontalAdvance(text) > label->width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
    label->setText(text);
}

} // namespace

SeeCountryPrint::SeeCountryPrint()
{
    setObjectName(QStringLiteral("SeeCountryPrint"));
    setWindowTitle(QStringLiteral("Preview"));
    // The sheet is never shown on screen, yet its children still lay out and can be rendered.
    setAttribute(Qt::WA_DontShowOnScreen);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    resize(twips(11475), twips(9510));

    FlagImage = placedControl<QLabel>(this, QString(), QRect(twips(120), 0, twips(2415), twips(1650)));
    FlagImage->setObjectName(QStringLiteral("FlagImage"));
    FlagImage->setScaledContents(true);
    Country1 = placedControl<QLabel>(this, "Country1", QRect(twips(2640), twips(120), twips(8600), 48),
                                     {.bold = true, .color = Qt::black});
    Country1->setFont(serif(21.75, true));
    vbYear = placedControl<QLabel>(this, "vbYear", QRect(twips(2760), twips(1080), twips(4000), 40),
                                   {.bold = true, .color = Qt::black});
    vbYear->setFont(serif(20.25, true, true));

    const QColor blue(0, 0, 192), red(192, 0, 0);
    QGroupBox *info = placedControl<QGroupBox>(
        this, QString(), QRect(twips(120), twips(1680), twips(6015), twips(1455)), {.text = QStringLiteral("Info")});
    const char *infoCaptions[4] = {"Title:", "Artist:", "Composer:", "Lyricist:"};
    const char *infoNames[4] = {"vbTitleb", "vbArtistb", "vbComposerb", "vbLyricsb"};
    QLabel **infoValues[4] = {&vbTitleb, &vbArtistb, &vbComposerb, &vbLyricsb};
    // Row i sits 19 pixels below the previous one, starting at 18. The caption is a plain label,
    // and the value label is stored into its member through infoValues. Title and artist (i < 2)
    // are blue; composer and lyricist are red.
    for (int i = 0; i < 4; ++i) {
        placedControl<QLabel>(info, QString(), QRect(8, 18 + 19 * i, 100, 18),
                              {.text = QLatin1String(infoCaptions[i])});
        *infoValues[i] = placedControl<QLabel>(info, infoNames[i], QRect(110, 18 + 19 * i, twips(4095), 18),
                                               {.bold = true, .color = i < 2 ? blue : red});
    }

    QGroupBox *points = placedControl<QGroupBox>(
        this, QString(), QRect(twips(120), twips(3120), twips(6015), twips(975)), {.text = QStringLiteral("Points")});
    placedControl<QLabel>(points, QString(), QRect(8, 22, 60, 18), {.text = QStringLiteral("Place")});
    vbPlaceb = placedControl<QLabel>(points, "vbPlaceb", QRect(70, 22, 100, 18), {.bold = true, .color = red});
    placedControl<QLabel>(points, QString(), QRect(200, 22, 60, 18), {.text = QStringLiteral("Points")});
    vbPointsb = placedControl<QLabel>(points, "vbPointsb", QRect(262, 22, 100, 18), {.bold = true, .color = red});

    QGroupBox *stats =
        placedControl<QGroupBox>(this, QString(), QRect(twips(6360), twips(1680), twips(4935), twips(2415)),
                                 {.text = QStringLiteral("Statistics")});
    const char *statCaptions[6] = {
        "Entries:", "Wins:", "Winning Years:", "Average Points:", "Best Place", "Most Points:"};
    const char *statNames[6] = {"vbEntriesb",     "vbWinsb",      "vbWinYearsb",
                                "vbMiddlePoints", "vbBestPlaceb", "vbMostPointsb"};
    QLabel **statValues[6] = {&vbEntriesb, &vbWinsb, &vbWinYearsb, &vbMiddlePoints, &vbBestPlaceb, &vbMostPointsb};
    // Six rows, 22 pixels apart from 20. Each value label fills the rest of the box: its width is
    // the box width less its 112 pixel offset and a 4 pixel margin.
    for (int i = 0; i < 6; ++i) {
        placedControl<QLabel>(stats, QString(), QRect(8, 20 + 22 * i, 96, 20),
                              {.text = QLatin1String(statCaptions[i])});
        *statValues[i] = placedControl<QLabel>(stats, statNames[i], QRect(112, 20 + 22 * i, twips(4935) - 116, 20),
                                               {.bold = true, .color = Qt::black});
    }

    Label1 = placedControl<QLabel>(this, QString(), QRect(twips(120), twips(4080), twips(11175), 40),
                                   {.text = QStringLiteral("Lyrics")});
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(serif(20.25, true, true, true));

    // Both lyrics columns start 10 pixels high; ArrangeAndPrint gives them their real height once
    // their text is known.
    vbLyricsText1 =
        placedControl<QLabel>(this, QString(), QRect(twips(120), twips(4800), twips(5565), 10), {.text = QString()});
    vbLyricsText1->setObjectName(QStringLiteral("vbLyricsText1"));
    vbLyricsText2 =
        placedControl<QLabel>(this, QString(), QRect(twips(5880), twips(4800), twips(5565), 10), {.text = QString()});
    vbLyricsText2->setObjectName(QStringLiteral("vbLyricsText2"));
    for (QLabel *l : {vbLyricsText1, vbLyricsText2}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setWordWrap(true);
    }
    // Line1 is a one-pixel black bar between the two lyrics columns; ArrangeAndPrint makes it as
    // tall as the left column.
    Line1 = new QWidget(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setAutoFillBackground(true);
    QPalette lp = Line1->palette();
    lp.setColor(QPalette::Window, Qt::black);
    Line1->setPalette(lp);
    Line1->setGeometry(twips(5760), twips(4800), 1, 1);
}

void SeeCountryPrint::ArrangeAndPrint(const CardSheetContent &c)
{
    FlagImage->setPixmap(c.flag);
    Country1->setText(c.country);
    vbYear->setText(c.year);
    const std::pair<QLabel *, const QString *> values[] = {
        {vbTitleb, &c.title},         {vbArtistb, &c.artist},
        {vbComposerb, &c.composer},   {vbLyricsb, &c.lyricist},
        {vbPlaceb, &c.place},         {vbPointsb, &c.points},
        {vbEntriesb, &c.entries},     {vbWinsb, &c.wins},
        {vbWinYearsb, &c.winYears},   {vbMiddlePoints, &c.averagePoints},
        {vbBestPlaceb, &c.bestPlace}, {vbMostPointsb, &c.mostPoints}};
    // Every value goes through setFitted, so a long title or artist shrinks to its label's width
    // instead of being cut.
    for (const auto &[label, text] : values)
        setFitted(label, *text);

    QString left, right;
    splitLyricsColumns(c.lyrics, &left, &right);
    // Shown as lines: CR LF and LF both end a line; the line feed that opens
    // the right column is no line of its own.
    auto asLines = [](QString t) {
        // CR LF becomes LF first, then any lone CR is dropped, so "a\r\nb\rc" becomes "a\nbc".
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.remove(QLatin1Char('\r'));
        return t;
    };
    QString r = asLines(right);
    if (r.startsWith(QLatin1Char('\n')))
        r.remove(0, 1);
    vbLyricsText1->setText(asLines(left));
    vbLyricsText2->setText(r);
    for (QLabel *l : {vbLyricsText1, vbLyricsText2})
        l->resize(l->width(), l->text().isEmpty() ? 0 : l->heightForWidth(l->width()));
    const int leftHeight = vbLyricsText1->height();
    // The divider follows the left column's height but is never less than 1 pixel, even with no
    // lyrics.
    Line1->setGeometry(twips(5760), twips(4800), 1, std::max(leftHeight, 1));
    // The sheet's height is the fixed part above the lyrics plus the left column's height. Longer
    // lyrics therefore make a taller sheet, which printCardSheet then scales down further.
    resize(width(), twips(5850) + leftHeight);
}

// Both column getters return the texts as ArrangeAndPrint last set them, after line-end
// normalisation.
QString SeeCountryPrint::leftColumn() const
{
    return vbLyricsText1->text();
}
QString SeeCountryPrint::rightColumn() const
{
    return vbLyricsText2->text();
}

void printCardSheet(QPrinter &printer, const CardSheetContent &content)
{
    // One sheet for the whole run, filled anew by each print.
    static SeeCountryPrint *sheet = new SeeCountryPrint();
    // The sheet is filled before painting starts, so its final size is known when the scale is
    // worked out.
    sheet->ArrangeAndPrint(content);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    // When the printer cannot start painting, the function returns without printing anything.
    if (!painter.begin(&printer))
        return;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The sheet is scaled by the smaller of the two ratios, so it fits the printable area whole
    // without distortion. For example, a page 4000 by 8000 pixels and a sheet 800 by 600 give
    // min(5, 13.3) = 5.
    const qreal scale = std::min(page.width() / sheet->width(), page.height() / sheet->height());
    painter.scale(scale, scale);
    // Only the window background and the children are drawn, at the origin of the painter's scaled
    // coordinates.
    sheet->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
}

void printEntriesReport(QPrinter &printer, const QString &pageTitle, const QList<QStringList> &rows,
                        const QDateTime &when)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return;

    // Work in points; the whole page block (heading and 66 lines) is scaled
    // down together when it does not fit the paper.
    auto courier = [](int size) {
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        f.setPixelSize(size);
        return f;
    };
    // Sizes are set in pixels but act as points, because the painter is scaled by resolution / 72
    // below.
    const QFont big = courier(12), small = courier(8);
    // A line takes 1.2 times its font size: 9.6 for the small font and 14.4 for the big one.
    auto lineHeight = [](const QFont &f) { return f.pixelSize() * 1.2; };
    // With sizes 8 and 12 this heading height is 3 × 9.6 + 2 × 14.4 + 2 × 9.6 = 76.8 points.
    const qreal headingHeight = 3 * lineHeight(small) + 2 * lineHeight(big) + 2 * lineHeight(small);
    const qreal blockHeight = headingHeight + report::LinesPerPage * lineHeight(small);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // At 600 dots per inch, one point is 600 / 72 ≈ 8.33 device pixels.
    const qreal pointsToDevice = printer.resolution() / 72.0;
    const qreal pageHeightPt = page.height() / pointsToDevice;
    const qreal pageWidthPt = page.width() / pointsToDevice;
    const qreal widthPt = QFontMetricsF(small).horizontalAdvance(report::ruleLine());
    // The scale never exceeds 1. The block shrinks only when it is taller than the page or when
    // the rule line in the small font is wider than the page, and then by the tighter of the two
    // ratios.
    const qreal fit = std::min({1.0, pageHeightPt / blockHeight, pageWidthPt / widthPt});
    painter.scale(pointsToDevice * fit, pointsToDevice * fit);

    qreal y = 0;
    QFont current = small;
    auto print = [&](const QString &text) {
        painter.setFont(current);
        y += lineHeight(current);
        // y moves down by a full line first; the text's baseline is then placed a quarter of the
        // font size above the line's bottom.
        painter.drawText(QPointF(0, y - current.pixelSize() * 0.25), text);
    };
    // An empty line in the font in use, then the new font.
    auto changeFont = [&](const QFont &f) {
        print(QString());
        current = f;
    };
    int pageNo = 1;
    auto heading = [&] {
        changeFont(big);
        print(report::titleLine(pageTitle, when, pageNo));
        changeFont(small);
        print(QString());
        print(report::columnHeadings());
        print(report::ruleLine());
    };
    heading();
    int count = 0;
    for (const QStringList &row : rows) {
        // Fields 1 to 4 are passed as a list and fields 5 and 6 as numbers. A short row yields
        // empty strings, which count as 0.
        print(report::entryLine(row.value(0), row.mid(1, 4), row.value(5).toInt(), row.value(6).toInt()));
        // count reaches LinesPerPage on the last row of a page. With 66 lines, the 66th row ends
        // page 1, and page 2 begins with a heading bearing page number 2.
        if (++count > report::LinesPerPage - 1) {
            // y restarts at the top because the painter keeps its scale across pages.
            printer.newPage();
            y = 0;
            ++pageNo;
            heading();
            count = 0;
        }
    }
    painter.end();
}

} // namespace lv
