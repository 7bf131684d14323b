#pragma once
// The installer window: Start applies every pending package, then offers to
// start Larkvale and ends Larkmend. Closing it before Start returns to the
// wizard.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lv {

class LMUpdate : public QDialog {
    Q_OBJECT
public:
    explicit LMUpdate(QWidget *parent = nullptr);

public slots:
    void onCommand1Clicked(); // Start
    void onCommand2Clicked(); // Cancel

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QLabel *Label1;
    QLabel *Image1;
    QLabel *Label2;
    QLabel *Label3;
    QProgressBar *ProgressBar1;
    QProgressBar *ProgressBar2;
    QPushButton *Command1;
    QPushButton *Command2;
    bool started_ = false;
    bool running_ = false;
};

} // namespace lv
