#pragma once
// The result window of the package creators: where the new archive lies.
#include <QDialog>

class QLabel;
class QPushButton;

namespace lv {

class LMSuccess : public QDialog {
    Q_OBJECT
public:
    explicit LMSuccess(QWidget *parent = nullptr);

    // The creator's message and the archive's full path.
    void setResult(const QString &message, const QString &archivePath);

public slots:
    void onCommand1Clicked(); // Done
    void onCommand2Clicked(); // Go there

protected:
    void reject() override;

private:
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QPushButton *Command1;
    QPushButton *Command2;
};

} // namespace lv
