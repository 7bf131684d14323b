#pragma once
// The options dialog: thumbnails, tips, language, the internal viewer and
// player, the lyrics font, the toolbar icon set and the wallpaper. Apply
// shows the appearance at once without saving; OK applies, saves and reloads
// the settings; Cancel (and the close box) brings back the saved settings.
#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lv {

class OptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit OptionsForm(QWidget *parent = nullptr);
    // Opens the single options dialog and brings it to the front.
    static OptionsForm *showOptions();
    static OptionsForm *loaded();

    QTabWidget *tbsOptions;
    QWidget *picOptions_0, *picOptions_1;
    QCheckBox *SetThumbnails, *ShowTips;
    QGroupBox *Frame1;
    QCheckBox *UseImage, *UsePlayer, *UsePlayerB, *UsePlayerC;
    QLabel *Label2;
    QComboBox *AvailLang;
    QLabel *Label1;
    QComboBox *Combo1;
    QLabel *SampleText;
    QLabel *Label3;
    QComboBox *Combo3;
    QCheckBox *ShowWallpaper;
    QLabel *WallPreview;
    QLabel *WallName;
    QLineEdit *Text1;
    QPushButton *WallBrowse, *WallDefault;
    QPushButton *cmdOK, *cmdCancel, *cmdApply;

public slots:
    void onApplyClicked();
    void onOKClicked();
    void onCancelClicked();
    void onWallBrowseClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FillLanguages();
    void CheckApply();
    void ApplySettings();
    // Cancel's steps: the saved settings and the main window's look back.
    void restoreSaved();
    void showPreview();
    void enableWallpaperControls(bool on);
    // The main window's wallpaper for a file: the shipped picture when it
    // cannot be loaded, else none.
    QPixmap wallpaperPicture(const QString &file) const;
    // True when Text1 names the picture chosen by the last browse (kept aside
    // until OK writes it as Wallpaper.bmp).
    bool namesChosenPicture() const;
    QString chosenLanguage() const;

    bool ChangeLang = false;
    bool closing_ = false;
    QImage chosenWallpaper_; // scaled to the main window, written only at OK
};

} // namespace lv
