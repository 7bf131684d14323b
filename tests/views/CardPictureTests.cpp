// The country card's pictures: thumbnails in their boxes, and the shipped
// status pictures as their files are.
#include "tests/views/CardTestSupport.h"

#include "platform/Twips.h"

#include <cstdlib>

using namespace lvtest;

namespace {
// The bytes of a picture of one colour in the given format.
QByteArray pictureBytes(int w, int h, const QColor &colour, const char *format)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// The colour in the middle of the label's picture, and whether it is near
// the colour expected (a JPEG's colours shift a little).
bool showsColour(QLabel *label, const QColor &expected)
{
    const QImage shown = label->pixmap().toImage();
    if (shown.isNull())
        return false;
    const QColor c = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    return std::abs(c.red() - expected.red()) < 24 && std::abs(c.green() - expected.green()) < 24 &&
           std::abs(c.blue() - expected.blue()) < 24;
}
} // namespace

TEST_F(CardTest, ThumbnailsShowTheirPicturesWideOrNarrowByTheirShape)
{
    lv::SongRecord r = song(1990, QStringLiteral("Pictures"));
    const struct {
        const char *file;
        QByteArray bytes;
        QColor colour;
        int width; // twips
    } pictures[] = {
        {"wide.jpg", jpegBytes(800, 600, Qt::red), Qt::red, 1335},
        {"tall.jpg", jpegBytes(300, 400, Qt::blue), Qt::blue, 855},
        {"small.png", pictureBytes(40, 30, Qt::green, "PNG"), Qt::green, 1335},
        {"tall-bmp-named.jpg", pictureBytes(30, 60, Qt::yellow, "BMP"), Qt::yellow, 855},
    };
    for (int k = 0; k < 4; ++k) {
        r.setPictureFile(k + 1, QLatin1String(pictures[k].file));
        writeCountryFile(QStringLiteral("Malta"), QLatin1String(pictures[k].file), pictures[k].bytes);
    }
    r.setPictureFile(5, QStringLiteral("broken.jpg"));
    writeCountryFile(QStringLiteral("Malta"), QStringLiteral("broken.jpg"), "not a picture");
    writeSongs(QStringLiteral("Malta"), {{1, r}});
    lv::LV().ShowThumbnails = true;

    lv::SeeCountry *card = openCard(QStringLiteral("Malta"));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(pictures[k].file);
        QLabel *thumb = control(card, qPrintable(QStringLiteral("vbPic_%1").arg(k)));
        EXPECT_EQ(thumb->size(), QSize(lv::twips(pictures[k].width), lv::twips(975)));
        EXPECT_TRUE(showsColour(thumb, pictures[k].colour));
        EXPECT_EQ(thumb->toolTip(), folder.file(QStringLiteral("Malta/") + QLatin1String(pictures[k].file)));
    }
    // A file that holds no picture: an empty thumbnail that can still be clicked.
    QLabel *broken = control(card, "vbPic_4");
    EXPECT_TRUE(broken->pixmap().isNull());
    EXPECT_TRUE(broken->isEnabled());
}

TEST_F(CardTest, StatusPicturesShowTheFilesAsTheyAreNow)
{
    writeSongs(QStringLiteral("Malta"),
               {{1, song(1990, QStringLiteral("One"))}, {2, song(1991, QStringLiteral("Two"))}});
    folder.write("nosound.gif", pictureBytes(20, 20, Qt::red, "BMP"));
    lv::SeeCountry *card = openCard(QStringLiteral("Malta"));
    QLabel *sound = control(card, "Picture1");
    EXPECT_TRUE(showsColour(sound, Qt::red));

    // The shipped picture (here a bitmap under the shipped name) is replaced
    // while the card is open: the next entry
    // shows the new one.
    folder.write("nosound.gif", pictureBytes(24, 24, Qt::blue, "BMP"));
    card->onNextClicked();
    ASSERT_EQ(card->entryRecord(), 2);
    EXPECT_TRUE(showsColour(sound, Qt::blue));
}
