#pragma once
// Who made Larkmend; closing it enables the wizard again.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace lv {

class LMCredits : public QDialog {
    Q_OBJECT
public:
    explicit LMCredits(QWidget *parent = nullptr);

public slots:
    void onCommand1Clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *Label1;
    QGroupBox *Frame1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QPushButton *Command1;
};

// "Larkmend v2.3.0"
QString larkmendVersionLine();

} // namespace lv
