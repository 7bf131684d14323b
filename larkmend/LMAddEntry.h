#pragma once
// Adds one final entry straight into a country's songs.lv2: the country and
// year window, then the entry window with its texts, media files, points,
// place and lyrics. The entry is inserted at its place in year order.
#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lv {

class LMAddEntryOptions : public QDialog {
    Q_OBJECT
public:
    explicit LMAddEntryOptions(QWidget *parent = nullptr);

public slots:
    void onCommand1Clicked(); // OK
    void onCommand2Clicked(); // Cancel

private:
    QLabel *Label1;
    QComboBox *List1;
    QLabel *Label2;
    QLineEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
};

class LMAddEntry : public QDialog {
    Q_OBJECT
public:
    // The entry of Mendmain().EntryCountry for the year given.
    explicit LMAddEntry(const QString &year, QWidget *parent = nullptr);

    QLineEdit *entryText(int i) const { return EntryText[static_cast<size_t>(i)]; }

public slots:
    void onCommand1Clicked(); // OK
    void onVbCancelClicked();
    // Browse of the file box with this index (5, 7, 9, 11, 13, 15, 17).
    void onBrowseClicked(int box);

private:
    bool stop(const QString &text, int focusBox);

    QString country_;
    QLabel *Label1;
    QLabel *Label2;
    std::array<QLineEdit *, 21> EntryText{};
    QPlainTextEdit *LyricsText;
    QPushButton *Command1;
    QPushButton *vbCancel;
};

} // namespace lv
