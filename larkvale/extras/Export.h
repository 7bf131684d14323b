#pragma once
// The export window: chosen countries' entries or chosen contests' tables,
// finals or semi-finals, to a text file (with its delimiter and qualifier) or
// to an HTML page with its style sheet. Opened with the main window locked;
// it unlocks it when it closes.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace lv {

class Export : public QDialog {
    Q_OBJECT
public:
    // Opens the window (text or HTML as LV().ExportAsText says) and brings it
    // to the front.
    static Export *showWindow();
    static Export *loaded();

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *Command1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    // Indexes 1 (countries) and 3 (contests) are used.
    std::array<QRadioButton *, 4> ExportOptions{};
    QListWidget *Combo1 = nullptr;
    QListWidget *Combo2 = nullptr;
    QGroupBox *Options = nullptr;
    // 0: semi-finals, 1: finals.
    std::array<QRadioButton *, 2> OptionsSemi{};
    QGroupBox *Frame2 = nullptr;
    std::array<QRadioButton *, 5> Demiliter{};
    QGroupBox *Frame3 = nullptr;
    std::array<QRadioButton *, 3> Qualifier{};
    QPushButton *OKButton = nullptr;
    QPushButton *Command2 = nullptr;
    QMenu *vbMenu1 = nullptr;
    QMenu *vbMenu2 = nullptr;

    void onOptionsSemiClicked(int index);
    void onCommand1Clicked();
    void onOKButtonClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Esc ends the dialog without a close event: it unlocks the main window too.
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Export(QWidget *parent);
    void load();
    bool exportText_ = true;
    // Writes the file; false (the user told) when it could not be written.
    bool writeExport(const QString &path);
};

} // namespace lv
