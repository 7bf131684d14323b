#pragma once
// The wizard window of Larkmend and its start form: offers the six tasks as
// the command line and the program folder allow, and opens the chosen one.
#include <QDialog>
#include <QPointer>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace lv {

class LMOptions : public QDialog {
    Q_OBJECT
public:
    explicit LMOptions(QWidget *parent = nullptr);

    QRadioButton *whatToAdd(int i) const { return WhatToAdd[static_cast<size_t>(i)]; }
    // True once the window was closed (it is deleted soon after).
    bool isUnloaded() const { return unloaded_; }

    // The year question of the contest creators (choice 3 or 6): the answer,
    // or "" when the user gave none. Warns once per hosts line of that year.
    QString askYear(int choice);

public slots:
    void onWhatToAddClicked(int i);
    void onWhatToAddDoubleClicked(int i);
    void onCommand1Clicked();  // OK
    void onCommand2Clicked();  // Exit
    void onCommand11Clicked(); // Credits

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStartMode();

    QLabel *Label1;
    QLabel *Image1;
    std::array<QRadioButton *, 6> WhatToAdd{};
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command11;
    bool unloaded_ = false;
    // The addition windows open beside the wizard, one of each kind at a time.
    QPointer<QWidget> additions_[2];
};

} // namespace lv
