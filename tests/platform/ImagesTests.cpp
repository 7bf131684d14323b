/*
 * Tests picture reading and writing in the Images layer. loadPicture chooses the format from a
 * file's content, not its name, reads a picture above QImageReader's allocation limit scaled to
 * the screen when its format allows that, and otherwise gives a reason. loadPictureForBox reads
 * large pictures reduced but still covering the box. StretchBitmapIntoPicture and saveAsBmp are
 * checked against a QLabel and the file system. Files are written into a TempProgramFolder, and
 * encoded builds small pictures in a chosen format in memory.
 */
#include "platform/Images.h"
#include "tests/support/TempProgramFolder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QLabel>
#include <gtest/gtest.h>

using namespace lv;

namespace {
// A 2 x 1 GIF: a red pixel and a blue pixel.
const QByteArray TinyGif = QByteArray::fromHex("474946383961020001008001"
                                               "00ff00000000ff"
                                               "2c0000000002000100000202440a00"
                                               "3b");

// A 4 x 3 green picture encoded in the given format, so a file's name and its content can be made
// to disagree.
QByteArray encoded(const char *format)
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

TEST(Images, PicturesAreRecognisedByTheirContent)
{
    lvtest::TempProgramFolder folder;
    struct Case {
        const char *name;
        QByteArray bytes;
        QSize size;
    };
    // Names contradict content on purpose, as PNG bytes named .gif still reading as 4 x 3 show.
    // Broken content after a GIF header and an empty file both give a null image.
    const Case cases[] = {
        {"flag.gif", TinyGif, {2, 1}},         {"png-named.gif", encoded("PNG"), {4, 3}},
        {"logo.jpg", encoded("JPG"), {4, 3}},  {"bitmap-named.jpg", encoded("BMP"), {4, 3}},
        {"plain.bmp", encoded("BMP"), {4, 3}}, {"garbage.gif", QByteArray("GIF89a but not really"), {}},
        {"empty.png", QByteArray(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.bytes);
        const QImage img = loadPicture(folder.file(c.name));
        if (c.size.isValid())
            EXPECT_EQ(img.size(), c.size);
        else
            EXPECT_TRUE(img.isNull());
    }
    EXPECT_TRUE(loadPicture(folder.file("missing.gif")).isNull());
    const QImage gif = loadPicture(folder.file("flag.gif"));
    EXPECT_EQ(gif.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(gif.pixelColor(1, 0), QColor(Qt::blue));
}

TEST(Images, StretchFillsThePictureBoxWhateverTheShape)
{
    lvtest::TempProgramFolder folder;
    folder.write("flag.gif", TinyGif);
    QLabel box;
    box.resize(27, 18);
    // The 27 x 18 box does not have the picture's 2:1 shape, so the picture is stretched to fill
    // it: the bottom-left pixel is red and the top-right one blue.
    ASSERT_TRUE(StretchBitmapIntoPicture(&box, folder.file("flag.gif")));
    const QImage shown = box.pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(27, 18));
    EXPECT_EQ(shown.pixelColor(0, 17), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(26, 0), QColor(Qt::blue));

    // Only the two header bytes: the call fails and the label is left with no pixmap.
    folder.write("broken.bmp", "BM");
    EXPECT_FALSE(StretchBitmapIntoPicture(&box, folder.file("broken.bmp")));
    EXPECT_TRUE(box.pixmap().isNull());
}

TEST(Images, SavedAsWindowsBitmap)
{
    lvtest::TempProgramFolder folder;
    QImage img(5, 4, QImage::Format_ARGB32);
    img.fill(QColor(200, 10, 60));
    // An ARGB32 picture is written with a "BM" header and reads back with the same size and
    // colour.
    ASSERT_TRUE(saveAsBmp(img, folder.file("Wallpaper.bmp")));
    EXPECT_TRUE(folder.read("Wallpaper.bmp").startsWith("BM"));
    const QImage back = loadPicture(folder.file("Wallpaper.bmp"));
    EXPECT_EQ(back.size(), QSize(5, 4));
    EXPECT_EQ(back.pixelColor(4, 3), QColor(200, 10, 60));
    // A folder that does not exist makes the save fail.
    EXPECT_FALSE(saveAsBmp(img, folder.file("no/such/folder/x.bmp")));
}

// A picture larger than the image reader's memory limit: a JPEG is read
// scaled down to fit the screen (here one of 35 megapixels at the reader's own
// limit); a format that cannot be decoded smaller is refused, saying why.
TEST(Images, APictureAboveTheReadersLimitIsReadScaledDownOrRefusedWithTheReason)
{
    lvtest::TempProgramFolder folder;
    {
        // 7000 x 5000 is 35 megapixels; the braces free this picture before it is read back.
        QImage camera(7000, 5000, QImage::Format_RGB888);
        camera.fill(QColor(200, 40, 40));
        ASSERT_TRUE(camera.save(folder.file("camera.jpg"), "JPG", 60));
    }
    QString problem;
    const QImage read = loadPicture(folder.file("camera.jpg"), &problem);
    ASSERT_FALSE(read.isNull()) << problem.toStdString();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_TRUE(read.width() <= screen.width() && read.height() <= screen.height())
        << read.width() << " x " << read.height();
    // Scaled to fit: one side meets the screen's edge, and the 7000 / 5000 = 1.4 shape is kept.
    EXPECT_TRUE(read.width() == screen.width() || read.height() == screen.height());
    EXPECT_NEAR(double(read.width()) / read.height(), 1.4, 0.01);
    const QColor centre = read.pixelColor(read.width() / 2, read.height() / 2);
    // The save used quality 60, hence the tolerance of 8.
    EXPECT_NEAR(centre.red(), 200, 8);
    EXPECT_NEAR(centre.green(), 40, 8);

    const int limit = QImageReader::allocationLimit();
    // The limit is in megabytes; 3000 x 2000 pixels at four bytes each is 24,000,000 bytes, above
    // 16 MB.
    QImageReader::setAllocationLimit(16);
    QImage wide(3000, 2000, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    ASSERT_TRUE(wide.save(folder.file("wide.bmp"), "BMP"));
    ASSERT_TRUE(wide.save(folder.file("wide.png"), "PNG"));
    problem.clear();
    EXPECT_TRUE(loadPicture(folder.file("wide.bmp"), &problem).isNull());
    EXPECT_EQ(problem, QStringLiteral("The picture is too large to be read (3000 x 2000 pixels)."));
    // The same picture as PNG is read scaled down to fit the screen instead of being refused.
    const QImage png = loadPicture(folder.file("wide.png"));
    EXPECT_TRUE(png.width() <= screen.width() && png.height() <= screen.height()) << png.width();
    QImageReader::setAllocationLimit(limit);
    // With the limit restored, the BMP reads at its full size.
    EXPECT_EQ(loadPicture(folder.file("wide.bmp")).size(), QSize(3000, 2000));

    // Files that hold no picture say why.
    const struct {
        const char *name;
        QByteArray bytes;
        QString problem;
    } unreadable[] = {{"empty.jpg", QByteArray(), QStringLiteral("The file is empty.")},
                      {"text.jpg", QByteArray("not a picture at all"), QStringLiteral("Unsupported image format")}};
    for (const auto &u : unreadable) {
        folder.write(u.name, u.bytes);
        problem.clear();
        EXPECT_TRUE(loadPicture(folder.file(u.name), &problem).isNull()) << u.name;
        EXPECT_EQ(problem, u.problem) << u.name;
    }
}
}

TEST(Images, PicturesForABoxCoverTheBoxAndKeepTheirNaturalSize)
{
    lvtest::TempProgramFolder folder;
    auto picture = [](int w, int h, const char *format) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, format);
        return bytes;
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        QSize natural;
        bool whole; // small pictures are read as they are
    };
    const Case cases[] = {
        {"photo.jpg", picture(1600, 1200, "JPG"), {1600, 1200}, false},
        {"tall.jpg", picture(600, 1800, "JPG"), {600, 1800}, false},
        {"png-named.jpg", picture(900, 300, "PNG"), {900, 300}, false},
        {"small-png-named.gif", picture(60, 40, "PNG"), {60, 40}, true},
        {"narrow.bmp", picture(50, 400, "BMP"), {50, 400}, true},
    };
    const QSize box(89, 65);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.bytes);
        QSize natural;
        // natural receives the picture's own size even when the returned image is reduced.
        const QImage img = loadPictureForBox(folder.file(c.name), box, &natural);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(natural, c.natural);
        // 60 x 40 and 50 x 400 are each narrower than the 89-pixel box, so they come back at their
        // natural size.
        if (c.whole) {
            EXPECT_EQ(img.size(), c.natural);
        } else {
            EXPECT_GE(img.width(), box.width());
            EXPECT_GE(img.height(), box.height());
            // Large pictures are reduced, yet each side stays at least as large as the box's, so
            // the picture still covers it.
            EXPECT_LT(img.width(), c.natural.width());
            // The shape is kept, to a pixel.
            EXPECT_NEAR(double(img.width()) / img.height(), double(c.natural.width()) / c.natural.height(), 0.05);
        }
        const QColor middle = img.pixelColor(img.width() / 2, img.height() / 2);
        // The middle pixel must still be blue; the margins allow for JPEG's changes to colour.
        EXPECT_LT(middle.red(), 24);
        EXPECT_GT(middle.blue(), 230);
    }
    for (const char *name : {"missing.jpg", "garbage.jpg"}) {
        SCOPED_TRACE(name);
        if (QByteArray(name) == "garbage.jpg")
            folder.write(name, "not a picture at all");
        // natural starts valid, so the check shows a failed read resets it.
        QSize natural(1, 1);
        EXPECT_TRUE(loadPictureForBox(folder.file(name), box, &natural).isNull());
        EXPECT_FALSE(natural.isValid());
    }
}
