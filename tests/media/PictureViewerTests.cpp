// The picture viewer: every picture opens at its natural size at 100 %, zoom
// doubles and halves within 25 % and 800 %, a large picture can be dragged
// within limits, and the closing rules.
#include "MediaFixture.h"

#include "larkvale/media/PictureViewer.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QFileInfo>
#include <QImage>
#include <QStatusBar>
#include <QToolBar>

#include <iostream>

using namespace lv;

namespace {

class ViewerTest : public lvtest::MediaTest {
protected:
    // Fixture for the viewer tests. TearDown deletes whatever viewer is still loaded before the
    // base reset, so each test opens its own window. Deleting a null pointer does nothing, so a
    // test that closed its viewer leaves nothing to delete.
    void TearDown() override
    {
        delete PictureViewer::loaded();
        MediaTest::TearDown();
    }
    // Writes a PNG picture of the given size into the program folder.
    QString picture(const QString &name, QSize size)
    {
        // RGB32 filled with one colour, so the test checks only size and placement and never
        // compares pixel content.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder.file(name);
        // mkpath creates subfolders such as "Flags" first, because QImage::save does not create
        // them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // EXPECT rather than ASSERT: gtest's ASSERT macros can only be used in functions returning
        // void, and this helper returns the path.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    PictureViewer *viewer() const { return PictureViewer::loaded(); }
    // panel2 is the status text that the tests expect to read "Zoom Ratio: N%".
    QString zoomText() const { return viewer()->panel2->text(); }
    // Clicks the toolbar's widget for the action rather than calling trigger(), so the click
    // reaches the button the way a user's would.
    void click(QAction *button) { QTest::mouseClick(viewer()->Toolbar1->widgetForAction(button), Qt::LeftButton); }
};

TEST_F(ViewerTest, ANewPictureOpensAtNaturalSizeCentredAt100Percent)
{
    const QString small = picture("Flags/small.png", {60, 40});
    ASSERT_TRUE(ShowPictureInViewer(small));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()));
    // The title and panel1 both use the full path in upper case.
    EXPECT_EQ(viewer()->windowTitle(), "Larkvale Image Viewer - [" + small.toUpper() + "]");
    EXPECT_EQ(viewer()->panel1->text(), small.toUpper());
    EXPECT_EQ(zoomText(), QStringLiteral("Zoom Ratio: 100%"));
    // At 100 % the label has the picture's own 60 x 40 size.
    EXPECT_EQ(viewer()->MainImage->size(), QSize(60, 40));
    const QRect frame = viewer()->PictureFrame->rect();
    // Centred means the label's centre equals the centre of the frame's rectangle.
    EXPECT_EQ(viewer()->MainImage->geometry().center(), frame.center());
    // A picture that fits shows the arrow; the drag test expects the open hand once the picture is
    // wider than the frame.
    EXPECT_EQ(viewer()->MainImage->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(viewer()->zoomInButton->text(), QStringLiteral("Zoom In"));
    EXPECT_EQ(viewer()->exitButton->text(), QStringLiteral("Exit"));

    // Two steps double twice: 100 to 200 to 400.
    click(viewer()->zoomInButton);
    click(viewer()->zoomInButton);
    EXPECT_EQ(zoomText(), QStringLiteral("Zoom Ratio: 400%"));

    // A second picture replaces the first in the same window, again at 100 %.
    PictureViewer *first = viewer();
    const QString other = picture("other.png", {30, 20});
    ASSERT_TRUE(ShowPictureInViewer(other));
    // The same window is reused, and the zoom goes back to 100 even though it was left at 400.
    EXPECT_EQ(viewer(), first);
    EXPECT_EQ(LV().ViewerZoomPercent, 100);
    EXPECT_EQ(zoomText(), QStringLiteral("Zoom Ratio: 100%"));
    EXPECT_EQ(viewer()->MainImage->size(), QSize(30, 20));
    EXPECT_EQ(viewer()->panel1->text(), other.toUpper());
}

TEST_F(ViewerTest, ZoomStepsStopAtTheLimits)
{
    // Every expected size in the table is 40 x 20 times percent / 100, e.g. 800 % gives 320 x 160
    // and 25 % gives 10 x 5. The repeated 800 and 25 rows check that a click at a limit leaves
    // both zoom and size unchanged.
    ASSERT_TRUE(ShowPictureInViewer(picture("p.png", {40, 20})));
    const struct {
        bool in;
        int percent;
        QSize size;
    } steps[] = {
        {true, 200, {80, 40}},   {true, 400, {160, 80}}, {true, 800, {320, 160}}, {true, 800, {320, 160}},
        {false, 400, {160, 80}}, {false, 200, {80, 40}}, {false, 100, {40, 20}},  {false, 50, {20, 10}},
        {false, 25, {10, 5}},    {false, 25, {10, 5}},
    };
    for (const auto &s : steps) {
        click(s.in ? viewer()->zoomInButton : viewer()->zoomOutButton);
        EXPECT_EQ(LV().ViewerZoomPercent, s.percent);
        EXPECT_EQ(zoomText(), QStringLiteral("Zoom Ratio: %1%").arg(s.percent));
        // Streaming the percent names the failing row of the table.
        EXPECT_EQ(viewer()->MainImage->size(), s.size) << s.percent;
    }
}

TEST_F(ViewerTest, ALargePictureIsDraggedUntilItsEdgeReachesTheFrame)
{
    ASSERT_TRUE(ShowPictureInViewer(picture("wide.png", {400, 50})));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()));
    QLabel *image = viewer()->MainImage;
    const QSize frame = viewer()->PictureFrame->size();
    // Zoom in until the picture is wider than the frame (but not taller).
    while (image->width() <= frame.width() + 200 && LV().ViewerZoomPercent < 800)
        click(viewer()->zoomInButton);
    // The loop aims for 200 pixels beyond the frame so there is room to drag. Its 800 % cap ends
    // it if the frame is wider than 3000 pixels (400 x 8 = 3200), and this assertion then stops
    // the test.
    ASSERT_GT(image->width(), frame.width());
    ASSERT_EQ(image->cursor().shape(), Qt::OpenHandCursor);
    const int startLeft = image->x();
    // A centred picture wider than the frame starts with its left edge at a negative x.
    ASSERT_LT(startLeft, 0);

    // Drag right by 30 pixels: the picture follows.
    const QPoint press(image->width() / 2, image->height() / 2);
    QTest::mousePress(image, Qt::LeftButton, {}, press);
    QTest::mouseMove(image, press + QPoint(30, 0));
    // The picture follows the pointer one to one: a 30 pixel move changes x by exactly 30.
    EXPECT_EQ(image->x(), startLeft + 30);
    // A long drag carries the left edge past the frame's edge...
    QTest::mouseMove(image, press + QPoint(-startLeft + 50, 0));
    // The move totals -startLeft + 50. A full follow would put x at 50, but the test only requires
    // the edge to be past 0.
    const int past = image->x();
    EXPECT_GT(past, 0);
    // ...after which further moves to the right are refused.
    QTest::mouseMove(image, press + QPoint(-startLeft + 80, 0));
    // A further 30 pixels to the right leaves x where it was.
    EXPECT_EQ(image->x(), past);
    QTest::mouseRelease(image, Qt::LeftButton, {}, press);
    // A left release does not close the viewer, unlike the right release in the closing test.
    EXPECT_TRUE(viewer() != nullptr);
}

TEST_F(ViewerTest, ASmallPictureIsNotDragged)
{
    ASSERT_TRUE(ShowPictureInViewer(picture("small.png", {50, 50})));
    QLabel *image = viewer()->MainImage;
    const QPoint before = image->pos();
    QTest::mousePress(image, Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(image, {40, 40});
    QTest::mouseRelease(image, Qt::LeftButton, {}, {40, 40});
    // At 50 x 50 the picture fits the frame, so the press, move and release leave its position
    // unchanged.
    EXPECT_EQ(image->pos(), before);
}

TEST_F(ViewerTest, ExitEscAndARightReleaseOnThePictureCloseTheViewer)
{
    const QString file = picture("p.png", {50, 50});
    // Three ways to close. The loop opens a fresh viewer for each, so every closer is tried on a
    // new window.
    const std::function<void()> closers[] = {
        [&] { click(viewer()->exitButton); },
        [&] { QTest::keyClick(viewer(), Qt::Key_Escape); },
        [&] {
            QTest::mouseRelease(viewer()->MainImage, Qt::RightButton, {}, {5, 5});
        },
    };
    for (const auto &closeIt : closers) {
        ASSERT_TRUE(ShowPictureInViewer(file));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()));
        closeIt();
        // Closing may finish only later in the event loop, so the test waits up to 2000 ms for
        // loaded() to return null.
        EXPECT_TRUE(QTest::qWaitFor([&] { return viewer() == nullptr; }, 2000));
    }
    // A left click on the black area around the picture does not close it.
    ASSERT_TRUE(ShowPictureInViewer(file));
    // (2, 2) lies in the frame's corner, outside the centred 50 x 50 picture.
    QTest::mouseClick(viewer()->PictureFrame, Qt::LeftButton, {}, {2, 2});
    // Lets any deferred close run before the check, so a late close would still fail the test.
    lvtest::handlePendingEvents();
    EXPECT_NE(viewer(), nullptr);
}

TEST_F(ViewerTest, AFileWithoutAPictureIsNotShownAndTheUserIsToldWhichAndWhy)
{
    // One file holds bytes that are not an image and one is empty. Each must give its own reason
    // after the fixed prefix, the path and a blank line.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *why;
    } cases[] = {{"bad.png", "not a picture", "Unsupported image format"}, {"empty.jpg", "", "The file is empty."}};
    for (const auto &c : cases) {
        folder.write(c.name, c.bytes);
        // Cleared for each case, so the count of one covers only this file.
        dialogs->shown.clear();
        EXPECT_FALSE(ShowPictureInViewer(folder.file(c.name)));
        // A picture that fails to load leaves no viewer loaded.
        EXPECT_EQ(viewer(), nullptr);
        ASSERT_EQ(dialogs->shown.size(), 1u) << c.name;
        EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("This picture cannot be shown:\n") + folder.file(c.name) +
                                                   QStringLiteral("\n\n") + QString::fromLatin1(c.why));
        EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    }
}

// The resident memory of this test program, in megabytes.
double residentMb()
{
    // Reads the Linux process status file. Where it cannot be opened, or has no VmRSS line, the
    // result is -1, and the EXPECT_GT below then fails.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// A camera picture of 4000 x 3000 pixels zoomed step by step to 800 % and
// back: every step shows the picture (never a black frame), and at 800 % the
// program holds well under 300 MB.
TEST_F(ViewerTest, ACameraPictureZoomedTo800PercentShowsThePictureInLittleMemory)
{
    const QString file = folder.file(QStringLiteral("camera.jpg"));
    {
        // The block frees the 4000 x 3000 RGB32 image (48 MB) and its painter before memory is
        // measured.
        QImage camera(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&camera);
        QLinearGradient gradient(0, 0, 4000, 3000);
        gradient.setColorAt(0, QColor(230, 180, 40));
        gradient.setColorAt(1, QColor(40, 120, 230));
        painter.fillRect(camera.rect(), gradient);
        // The painter is ended before saving so that all drawing is in the image.
        painter.end();
        ASSERT_TRUE(camera.save(file, "JPG", 85));
    }
    ASSERT_TRUE(ShowPictureInViewer(file));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()));
    // Samples the centre and two points a quarter of the way towards opposite corners. The
    // gradient's end colours sum to 450 and 390, so every point of the picture exceeds 150, while
    // black sums to 0.
    const auto showsPicture = [&](int percent) {
        QCoreApplication::processEvents();
        const QImage shown = viewer()->PictureFrame->grab().toImage();
        const QRect frame = shown.rect();
        for (const QPoint p : {frame.center(), frame.center() + QPoint(frame.width() / 4, frame.height() / 4),
                               frame.center() - QPoint(frame.width() / 4, frame.height() / 4)}) {
            const QColor c = shown.pixelColor(p);
            EXPECT_GT(c.red() + c.green() + c.blue(), 150) << percent << " % at " << p.x() << "," << p.y();
        }
    };
    showsPicture(100);
    for (int percent : {200, 400, 800}) {
        click(viewer()->zoomInButton);
        ASSERT_EQ(LV().ViewerZoomPercent, percent);
        // 4000 x 3000 at percent gives 40 x percent by 30 x percent, e.g. 32000 x 24000 at 800 %.
        // One RGB32 image of that size would need about 3 GB, far over the 300 MB limit below.
        EXPECT_EQ(viewer()->MainImage->size(), QSize(40 * percent, 30 * percent));
        showsPicture(percent);
    }
    const double resident = residentMb();
    std::cout << "[ measured ] resident memory at 800 %: " << resident << " MB" << std::endl;
    // Stores the value in gtest's XML report, truncated to whole megabytes.
    RecordProperty("resident_mb_at_800_percent", int(resident));
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 300.0);
    // Zooms back down through every step to the 25 % limit, checking each step for a black frame.
    for (int percent : {400, 200, 100, 50, 25}) {
        click(viewer()->zoomOutButton);
        ASSERT_EQ(LV().ViewerZoomPercent, percent);
        showsPicture(percent);
    }
}

} // namespace
