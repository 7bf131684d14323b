/*
 * Checks placedControl, which creates a widget of the given type under a parent, gives it an
 * object name, and can also give it a place and a look: text, bold, colour, alignment, icon or
 * background fill. Each test builds its controls in a plain window and reads the result back from
 * the widget itself, so what counts is what Qt reports rather than what was passed in.
 */
#include "platform/PlacedControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace lv;

TEST(PlacedControl, ALabelTakesItsNamePlaceAndLook)
{
    QWidget window;
    auto *label = placedControl<QLabel>(&window, "vbPlace", QRect(70, 22, 100, 20),
                                        {.text = QStringLiteral("12th"),
                                         .bold = true,
                                         .color = QColor(255, 0, 0),
                                         .alignment = Qt::AlignRight | Qt::AlignVCenter});
    EXPECT_EQ(window.findChild<QLabel *>("vbPlace"), label);
    EXPECT_EQ(label->parentWidget(), &window);
    EXPECT_EQ(label->geometry(), QRect(70, 22, 100, 20));
    EXPECT_EQ(label->text(), "12th");
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST(PlacedControl, WithoutALookAControlKeepsItsOwnLook)
{
    QWidget window;
    // A label made the ordinary way is the yardstick: every property that placedControl is not
    // asked to set must match it.
    const QLabel plain(&window);
    auto *label = placedControl<QLabel>(&window, QStringLiteral("Label1"));
    EXPECT_EQ(label->objectName(), "Label1");
    // No place given: a layout places it, so it keeps the place a new control has.
    EXPECT_EQ(label->geometry(), plain.geometry());
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(label->font().bold(), plain.font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), plain.palette().color(QPalette::WindowText));
    EXPECT_EQ(label->alignment(), plain.alignment());
    EXPECT_FALSE(label->autoFillBackground());
}

TEST(PlacedControl, FramesTakeATitleButtonsAnIconAndShapesAFill)
{
    QWidget window;
    // For a QGroupBox the text field becomes the frame's title.
    auto *frame = placedControl<QGroupBox>(&window, "Points", QRect(8, 8, 200, 60), {.text = QStringLiteral("Points")});
    EXPECT_EQ(frame->title(), "Points");

    QPixmap red(16, 16);
    red.fill(Qt::red);
    auto *button = placedControl<QToolButton>(&window, "vbZoomIn", QRect(8, 80, 112, 32), {.icon = QIcon(red)});
    EXPECT_FALSE(button->icon().isNull());
    // Sampling a pixel of the returned icon shows that the given red pixmap itself was kept, not
    // merely some non-null icon.
    EXPECT_EQ(button->icon().pixmap(16, 16).toImage().pixelColor(4, 4), QColor(Qt::red));

    // A background colour also turns on autoFillBackground; without it, Qt would not paint the
    // Window colour of the palette behind the frame.
    auto *shape = placedControl<QFrame>(&window, "Shape3", QRect(0, 0, 663, 65), {.background = QColor(0, 192, 0)});
    EXPECT_TRUE(shape->autoFillBackground());
    EXPECT_EQ(shape->palette().color(QPalette::Window), QColor(0, 192, 0));
}
