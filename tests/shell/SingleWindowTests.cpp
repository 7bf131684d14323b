// One window of a kind at a time: asked for again, the same window comes to
// the front where the user left it; once closed or deleted, the next request
// makes a new one, centred over the main window's screen.
#include "larkvale/shell/SingleWindow.h"
#include "tests/support/ShellFixture.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMainWindow>

using namespace lv;

namespace {
class Probe : public QDialog {
public:
    explicit Probe(QWidget *parent) : QDialog(parent) { setFixedSize(300, 200); }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        forgetSingleWindow(this);
        QDialog::closeEvent(e);
    }
};

class Other : public QDialog {
public:
    explicit Other(QWidget *parent) : QDialog(parent) {}
};

class SingleWindowTest : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        main.show();
        setLockableMainWindow(&main);
    }
    void TearDown() override
    {
        setLockableMainWindow(nullptr);
        ShellFixture::TearDown();
    }
    // Deleted with the other top-level windows when the test ends.
    QMainWindow &main = *new QMainWindow;
};

TEST_F(SingleWindowTest, AskedForAgainTheSameWindowComesForwardAndAClosedOneIsMadeNew)
{
    Probe *first = showSingleWindow<Probe>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &main);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(first->pos(), screen.center() - first->rect().center());
    EXPECT_EQ(singleWindow<Probe>(), first);
    EXPECT_EQ(singleWindow<Other>(), nullptr); // each kind has its own

    // Hidden and moved by the user, it comes back as it was left.
    first->move(10, 20);
    first->hide();
    EXPECT_EQ(showSingleWindow<Probe>(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->pos(), QPoint(10, 20));

    // Closed (not yet deleted): the next request makes a new one.
    first->close();
    Probe *second = showSingleWindow<Probe>();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->pos(), screen.center() - second->rect().center());
    delete first;
    EXPECT_EQ(singleWindow<Probe>(), second);

    // Deleted: gone from its place too.
    delete second;
    EXPECT_EQ(singleWindow<Probe>(), nullptr);
    bool made = false;
    Probe *third = singleWindowOrMake<Probe>([this] { return new Probe(&main); }, &made);
    EXPECT_TRUE(made);
    EXPECT_EQ(singleWindowOrMake<Probe>([this] { return new Probe(&main); }, &made), third);
    EXPECT_FALSE(made);
}

TEST_F(SingleWindowTest, AReplacedWindowGoes)
{
    QPointer<Other> old = replaceSingleWindow(new Other(&main));
    old->show();
    Other *fresh = replaceSingleWindow(new Other(&main));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(singleWindow<Other>(), fresh);
}
} // namespace
