#pragma once
// The credits window: the program's title and version, its makers, links to
// its pages and to the list of changes of this version. The main window is
// locked while it is open; closing it unlocks the main window.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace lv {

// "Larkvale v2.3.0": the program's title and version.
QString larkvaleVersionLine();

class Credits : public QDialog {
    Q_OBJECT
public:
    explicit Credits(QWidget *parent = nullptr);
    // Opens the single credits window and brings it to the front.
    static Credits *showCredits();
    static Credits *loaded();

    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label6;
    QLabel *Hyperlink1;
    QGroupBox *Frame1;
    QLabel *Label2, *Label3;
    QLabel *Hyperlink2, *Hyperlink3;
    QLabel *Image2;
    QGroupBox *Frame2;
    QLabel *Label5;
    QPushButton *Command1;

public slots:
    // Opens the list of changes of this version in the text editor.
    void onLabel6Clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc closes the window as the close box does (and so unlocks the main
    // window), rather than only hiding it.
    void reject() override;
};

// Info > Formats: the two message boxes about media formats and programs.
void showFormats(QWidget *owner);
// Info > How to translate Larkvale: the PDF instructions, or the text file
// when the desktop has no program for PDF files and the user agrees.
void showTranslationHelp(QWidget *owner);

} // namespace lv
