#pragma once
// Adds a new country to the database: its line in countries.lvd (in order),
// its folder, and its flag in two sizes.
#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lv {

class LMAddCountry : public QDialog {
    Q_OBJECT
public:
    explicit LMAddCountry(QWidget *parent = nullptr);

public slots:
    void onCommand1Clicked(); // Browse
    void onCommand2Clicked(); // OK
    void onCommand3Clicked(); // Cancel

private:
    bool refuse(const QString &text);

    QLabel *Label1;
    QLineEdit *Text1;
    QLabel *Label2;
    QLabel *FlagImage;
    QLabel *FlagImageS;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QImage flag_; // the chosen flag as loaded
};

} // namespace lv
