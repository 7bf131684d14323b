#pragma once
// The tips window: one random hint out of twenty, shown at start-up when the
// setting asks for it and from Info > Did you know... The main window is
// locked while it is open; closing it unlocks the main window.
#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;

namespace lv {

class Tips : public QDialog {
    Q_OBJECT
public:
    explicit Tips(QWidget *parent = nullptr);

    // The twenty tips, in their order (tip number k is AllTips()[k - 1]).
    static QStringList AllTips();
    // Opens the single tips window (a new tip each time it is loaded) and
    // brings it to the front.
    static Tips *showTips();
    static Tips *loaded();
    // For tests: the source of random numbers in [0, 1); nullptr restores
    // the default.
    static void setRandomSource(std::function<double()> source);

    int currentTip() const { return current_; }

    QWidget *Picture1;
    QLabel *Label1;
    QLabel *lblTipText;
    QPushButton *vbNext;
    QPushButton *cmdOK;

public slots:
    void ShowRandomTip();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Esc closes the window as the close box does (and so unlocks the main
    // window), rather than only hiding it.
    void reject() override;

private:
    void DisplayCurrentTip();
    QStringList tips_;
    int current_ = 0;
};

} // namespace lv
