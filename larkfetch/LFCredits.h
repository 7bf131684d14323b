#pragma once
// Larkfetch's credits window: the program's title and version, who made it,
// and three links.
#include <QDialog>

class QLabel;
class QPushButton;

namespace lv {

class LFCredits : public QDialog {
    Q_OBJECT
public:
    explicit LFCredits(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
};

} // namespace lv
