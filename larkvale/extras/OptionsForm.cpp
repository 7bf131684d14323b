/*
 * Builds the options dialog, fills it from the shared LV() state and handles its Apply, OK and
 * Cancel paths. The constructor lays out two tabs and loads the controls, after LoadSettings
 * unless the program runs from CD. It then wires each user change to CheckApply, which enables
 * Apply. ApplySettings pushes the toolbar icons and the wallpaper into the main window through the
 * optional mainWindowAppearance callbacks without saving. OK does the same, then writes a
 * SettingsValues and reloads it, while Cancel, Escape and the close box all end in restoreSaved. A
 * browsed wallpaper waits in chosenWallpaper_ while Text1 shows the Wallpaper.bmp path, and
 * namesChosenPicture checks that the two still belong together.
 */
#include "larkvale/extras/OptionsForm.h"
#include "larkvale/shell/SingleWindow.h"

#include "database/ProgramFolder.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"
#include "platform/Ini.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lv {
namespace {
// Full path of a file in the program folder, for the Latin-1 names used below.
QString programFile(const char *name)
{
    return ProgramFolder::file(QLatin1String(name));
}

// Combo3's item order: item k is icon set number k + 1, the offset used when loading
// (toolbarIconSetNumber - 1) and when applying (currentIndex() + 1).
const char *const IconSets[3] = {"Default", "Guy", "To the Road"};
} // namespace

OptionsForm::OptionsForm(QWidget *parent) : QDialog(parent, FixedDialogFlags)
{
    setObjectName(QStringLiteral("OptionsForm"));
    // The dialog is deleted once it closes, so closeEvent must drop it as the single window before
    // that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    const LanguageTexts texts;
    setWindowTitle(QStringLiteral("Larkvale: ") + texts.text("Options", "Title"));

    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    picOptions_0 = new QWidget;
    picOptions_0->setObjectName(QStringLiteral("picOptions_0"));
    picOptions_1 = new QWidget;
    picOptions_1->setObjectName(QStringLiteral("picOptions_1"));
    tbsOptions->addTab(picOptions_0, texts.text("Options", "Card1"));
    tbsOptions->addTab(picOptions_1, texts.text("Options", "Card2"));

    // Tab 1.
    SetThumbnails = placedControl<QCheckBox>(picOptions_0, "SetThumbnails");
    SetThumbnails->setText(texts.text("Options", "Thumbnails"));
    ShowTips = placedControl<QCheckBox>(picOptions_0, "ShowTips");
    ShowTips->setText(texts.text("Options", "Tips"));
    Frame1 = new QGroupBox(texts.text("Options", "Internal"), picOptions_0);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    UseImage = placedControl<QCheckBox>(Frame1, "UseImage");
    UseImage->setText(texts.text("Options", "InternalImage"));
    UsePlayer = placedControl<QCheckBox>(Frame1, "UsePlayer");
    UsePlayer->setText(texts.text("Options", "InternalMultimedia"));
    UsePlayerB = placedControl<QCheckBox>(Frame1, "UsePlayerB");
    UsePlayerB->setText(texts.text("Options", "InternalMultimedia1"));
    UsePlayerC = placedControl<QCheckBox>(Frame1, "UsePlayerC");
    UsePlayerC->setText(texts.text("Options", "InternalMultimedia2"));
    auto *internal = new QVBoxLayout(Frame1);
    internal->addWidget(UseImage);
    internal->addWidget(UsePlayer);
    // Both player sub-options sit in rows indented 20 pixels under UsePlayer, to show they depend
    // on it.
    for (QCheckBox *sub : {UsePlayerB, UsePlayerC}) {
        auto *row = new QHBoxLayout;
        row->addSpacing(20);
        row->addWidget(sub);
        internal->addLayout(row);
    }
    Label2 = new QLabel(texts.text("Options", "Lang"), picOptions_0);
    Label2->setObjectName(QStringLiteral("Label2"));
    AvailLang = new QComboBox(picOptions_0);
    AvailLang->setObjectName(QStringLiteral("AvailLang"));
    AvailLang->setIconSize(QSize(27, 18));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    AvailLang->setFont(fixed); // the padded names line up
    auto *first = new QVBoxLayout(picOptions_0);
    first->addWidget(SetThumbnails);
    first->addWidget(ShowTips);
    first->addWidget(Frame1);
    first->addWidget(Label2);
    first->addWidget(AvailLang);
    first->addStretch();

    // Tab 2.
    Label1 = new QLabel(texts.text("Options", "Font"), picOptions_1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(picOptions_1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    SampleText = new QLabel(QStringLiteral("This is a sample text"), picOptions_1);
    SampleText->setObjectName(QStringLiteral("SampleText"));
    SampleText->setAlignment(Qt::AlignCenter);
    SampleText->setMinimumHeight(30);
    Label3 = new QLabel(texts.text("Options", "Toolbar"), picOptions_1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Combo3 = new QComboBox(picOptions_1);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    for (const char *set : IconSets)
        Combo3->addItem(QLatin1String(set));
    ShowWallpaper = placedControl<QCheckBox>(picOptions_1, "ShowWallpaper");
    ShowWallpaper->setText(texts.text("Options", "Wallpaper"));
    WallPreview = new QLabel(picOptions_1);
    WallPreview->setObjectName(QStringLiteral("WallPreview"));
    WallPreview->setFrameShape(QFrame::Box);
    WallPreview->setScaledContents(true);
    WallPreview->setFixedSize(120, 90);
    WallName = new QLabel(texts.text("Options", "WallName"), picOptions_1);
    WallName->setObjectName(QStringLiteral("WallName"));
    Text1 = new QLineEdit(picOptions_1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    WallBrowse = new QPushButton(texts.text("Common", "Browse"), picOptions_1);
    WallBrowse->setObjectName(QStringLiteral("WallBrowse"));
    WallDefault = new QPushButton(QStringLiteral("Reset"), picOptions_1);
    WallDefault->setObjectName(QStringLiteral("WallDefault"));
    auto *second = new QVBoxLayout(picOptions_1);
    second->addWidget(Label1);
    second->addWidget(Combo1);
    second->addWidget(SampleText);
    second->addWidget(Label3);
    second->addWidget(Combo3);
    second->addWidget(ShowWallpaper);
    auto *wall = new QHBoxLayout;
    wall->addWidget(WallPreview);
    auto *wallRight = new QVBoxLayout;
    wallRight->addWidget(WallName);
    wallRight->addWidget(Text1);
    auto *wallButtons = new QHBoxLayout;
    wallButtons->addWidget(WallBrowse);
    wallButtons->addWidget(WallDefault);
    wallRight->addLayout(wallButtons);
    wall->addLayout(wallRight, 1);
    second->addLayout(wall);
    second->addStretch();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(texts.text("Common", "Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply = new QPushButton(texts.text("Common", "Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    for (QPushButton *b : {cmdOK, cmdCancel, cmdApply})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbsOptions);
    layout->addLayout(buttons);
    // The designed size, wider when the texts of this desktop need it.
    setFixedSize(sizeHint().expandedTo(QSize(twips(6150), twips(5400))));

    // Load.
    QStringList fonts = QFontDatabase::families();
    // Fonts are listed case-insensitively sorted, while the saved font is matched case-sensitively
    // below.
    fonts.sort(Qt::CaseInsensitive);
    Combo1->addItems(fonts);
    LVState &lv = LV();
    // From CD the settings are not reloaded: the controls show the LV values as they already are.
    if (!lv.RunningFromCd)
        LoadSettings();
    SetThumbnails->setChecked(lv.ShowThumbnails);
    ShowTips->setChecked(lv.ShowTipsAtStartup);
    ShowWallpaper->setChecked(lv.UseWallpaper);
    UseImage->setChecked(lv.UseInternalViewer);
    UsePlayer->setChecked(lv.UseInternalPlayer);
    UsePlayerB->setChecked(lv.ShowPlayerOnSound);
    UsePlayerC->setChecked(lv.AppendToPlaylist);
    enableWallpaperControls(lv.UseWallpaper);
    // An empty wallpaper name or one naming no existing file shows the shipped back.gif path
    // instead.
    Text1->setText(lv.WallpaperFile.isEmpty() || !QFileInfo(lv.WallpaperFile).isFile() ? programFile("back.gif")
                                                                                       : lv.WallpaperFile);
    showPreview();
    FillLanguages();
    Combo3->setCurrentIndex(toolbarIconSetNumber(lv.ToolbarIconSet) - 1);
    // findText gives -1 when the saved font is not installed, which leaves no font selected;
    // SampleText then keeps its default font and OK keeps the saved font name.
    Combo1->setCurrentIndex(Combo1->findText(lv.LyricsFontName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (Combo1->currentIndex() >= 0)
        SampleText->setFont(QFont(Combo1->currentText(), 13));
    // Apply starts disabled because setChecked and setCurrentIndex above emit no clicked or
    // activated signal, so loading never counts as a change.
    cmdApply->setEnabled(false);

    // Events.
    connect(SetThumbnails, &QCheckBox::clicked, this, [this](bool on) {
        LV().ShowThumbnails = on;
        CheckApply();
    });
    for (QCheckBox *b : {ShowTips, UseImage, UsePlayerB, UsePlayerC})
        connect(b, &QCheckBox::clicked, this, &OptionsForm::CheckApply);
    // Unchecking UsePlayer clears and disables both sub-options; checking it only enables them
    // again and leaves them unchecked.
    connect(UsePlayer, &QCheckBox::clicked, this, [this](bool on) {
        for (QCheckBox *sub : {UsePlayerB, UsePlayerC}) {
            if (!on)
                sub->setChecked(false);
            sub->setEnabled(on);
        }
        CheckApply();
    });
    connect(ShowWallpaper, &QCheckBox::clicked, this, [this](bool on) {
        enableWallpaperControls(on);
        CheckApply();
    });
    // activated fires only on a user choice; the sample shows the chosen family at 13 points.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] {
        SampleText->setFont(QFont(Combo1->currentText(), 13));
        CheckApply();
    });
    connect(Combo3, qOverload<int>(&QComboBox::activated), this, &OptionsForm::CheckApply);
    // Any pick marks a language change, even a pick of the same language; ApplySettings compares
    // names before closing windows.
    connect(AvailLang, qOverload<int>(&QComboBox::activated), this, [this] {
        ChangeLang = true;
        CheckApply();
    });
    // Dropping the browsed picture makes namesChosenPicture false, so the preview loads back.gif
    // from disk.
    connect(WallDefault, &QPushButton::clicked, this, [this] {
        Text1->setText(programFile("back.gif"));
        chosenWallpaper_ = QImage();
        showPreview();
    });
    connect(WallBrowse, &QPushButton::clicked, this, &OptionsForm::onWallBrowseClicked);
    connect(cmdApply, &QPushButton::clicked, this, &OptionsForm::onApplyClicked);
    connect(cmdOK, &QPushButton::clicked, this, &OptionsForm::onOKClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &OptionsForm::onCancelClicked);
}

OptionsForm *OptionsForm::showOptions()
{
    return showSingleWindow<OptionsForm>();
}

OptionsForm *OptionsForm::loaded()
{
    return singleWindow<OptionsForm>();
}

void OptionsForm::FillLanguages()
{
    AvailLang->clear();
    LVState &lv = LV();
    lv.LanguageNames.clear();
    QDir lang(ProgramFolder::file(QStringLiteral("LANG")));
    const QStringList files = lang.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    const QString noFlag = programFile("noflag.gif");
    for (const QString &file : files) {
        // Cuts the four-character extension: "English.ini" gives "English".
        const QString base = file.left(file.size() - 4);
        const IniFile ini = IniFile::load(lang.filePath(file));
        // The base is padded to 12 characters, never cut, so in the fixed font the "(by ...)"
        // parts line up for names up to that length.
        const QString text = base.leftJustified(12) + QStringLiteral(" (by ") +
                             ini.value(QStringLiteral("General"), QStringLiteral("CreatedBy")) + QLatin1Char(')');
        const QString flagName = ini.value(QStringLiteral("General"), QStringLiteral("Flag"));
        QString flag = ProgramFolder::file(QStringLiteral("FLAGS\\S\\") + flagName + QStringLiteral(".gif"));
        // A flag name with a slash or backslash would point outside FLAGS\S, so it falls back to
        // noflag.gif, as an empty name or a missing file does.
        if (flagName.isEmpty() || flagName.contains(QLatin1Char('/')) || flagName.contains(QLatin1Char('\\')) ||
            !QFileInfo(flag).isFile())
            flag = noFlag;
        const QPixmap picture = loadPixmap(flag);
        // A picture that failed to load gives an item without an icon.
        AvailLang->addItem(picture.isNull() ? QIcon() : QIcon(picture), text);
        lv.LanguageNames << base;
    }
    // Cleared first, so when no file matches the saved language nothing is selected; with names
    // differing only in case, the last match wins.
    AvailLang->setCurrentIndex(-1);
    for (int k = 0; k < lv.LanguageNames.size(); ++k)
        if (lv.LanguageNames[k].compare(lv.LanguageName, Qt::CaseInsensitive) == 0)
            AvailLang->setCurrentIndex(k);
}

// Only ever enables Apply; onApplyClicked disables it again after a successful apply.
void OptionsForm::CheckApply()
{
    if (!cmdApply->isEnabled())
        cmdApply->setEnabled(true);
}

// The preview is disabled along with the other controls while the wallpaper is off.
void OptionsForm::enableWallpaperControls(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{WallName, Text1, WallBrowse, WallDefault, WallPreview})
        w->setEnabled(on);
}

// The browsed, scaled picture is shown only while Text1 still names Wallpaper.bmp; otherwise the
// preview reloads the file in Text1.
void OptionsForm::showPreview()
{
    if (namesChosenPicture())
        WallPreview->setPixmap(QPixmap::fromImage(chosenWallpaper_));
    else
        WallPreview->setPixmap(loadPixmap(Text1->text()));
}

bool OptionsForm::namesChosenPicture() const
{
    // Both conditions are needed: the picture alone could be stale after Reset, and a
    // Wallpaper.bmp path alone could name an older file on disk.
    return !chosenWallpaper_.isNull() && Text1->text() == programFile("Wallpaper.bmp");
}

QString OptionsForm::chosenLanguage() const
{
    const int k = AvailLang->currentIndex();
    // With no language selected, the saved language is kept.
    return k >= 0 && k < LV().LanguageNames.size() ? LV().LanguageNames[k] : LV().LanguageName;
}

QPixmap OptionsForm::wallpaperPicture(const QString &file) const
{
    // The browsed picture stands in for Wallpaper.bmp, which is not written until OK.
    if (file == Text1->text() && namesChosenPicture())
        return QPixmap::fromImage(chosenWallpaper_);
    QPixmap picture = file.isEmpty() ? QPixmap() : loadPixmap(file);
    if (picture.isNull())
        picture = loadPixmap(programFile("back.gif")); // null when that is missing too: no wallpaper
    return picture;
}

void OptionsForm::onWallBrowseClicked()
{
    // The filter uses the "description|patterns" form handed to dialogs(); the dialog opens in the
    // folder of the current wallpaper.
    const QString file =
        dialogs().openFile(this, QString(), QStringLiteral("Wallpapers (*.jpg,*.gif,*.bmp)|*.jpg;*.gif;*.bmp"),
                           QFileInfo(Text1->text()).path());
    if (file.isEmpty())
        return;
    const QImage picture = loadPicture(file);
    if (picture.isNull()) {
        // Nothing changes: the path, Wallpaper.bmp and the preview stay.
        showMessage(this, QStringLiteral("This picture cannot be read:\r") + file, MsgIcon::Critical, MsgButtons::Ok,
                    QStringLiteral("Error"));
        return;
    }
    const auto &appearance = mainWindowAppearance();
    // Without a wallpaperSize callback, or when it reports an empty size, the picture's own size
    // is the box, so scaleIntoBox gets its natural size.
    QSize area = appearance.wallpaperSize ? appearance.wallpaperSize() : QSize();
    if (area.isEmpty())
        area = picture.size();
    // Kept aside: Wallpaper.bmp is written only when OK saves the settings,
    // so that Cancel leaves the saved wallpaper as it was.
    chosenWallpaper_ = scaleIntoBox(picture, area);
    Text1->setText(programFile("Wallpaper.bmp"));
    showPreview();
}

void OptionsForm::ApplySettings()
{
    // Wallpaper switched on with no file falls back to the shipped back.gif.
    if (ShowWallpaper->isChecked() && Text1->text().isEmpty())
        Text1->setText(programFile("back.gif"));
    const auto &appearance = mainWindowAppearance();
    if (appearance.setToolbarIcons)
        appearance.setToolbarIcons(Combo3->currentIndex() + 1);
    if (appearance.setWallpaper)
        appearance.setWallpaper(ShowWallpaper->isChecked() ? wallpaperPicture(Text1->text()) : QPixmap());
    // Only a real change of language closes the document windows.
    if (ChangeLang && chosenLanguage().compare(LV().LanguageName, Qt::CaseInsensitive) != 0)
        WindowRegistry::DeleteAllWindows();
}

// Refuses only when the wallpaper is on and the path names neither the browsed picture nor an
// existing file; focus goes to Text1 and Apply stays enabled.
void OptionsForm::onApplyClicked()
{
    if (ShowWallpaper->isChecked() && !Text1->text().isEmpty() && !namesChosenPicture() &&
        !QFileInfo(Text1->text()).isFile()) {
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("FileNotFound2")),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        Text1->setFocus();
        return;
    }
    ApplySettings();
    cmdApply->setEnabled(false);
}

void OptionsForm::onOKClicked()
{
    // Unlike Apply, OK does not refuse a missing file: the path becomes Wallpaper.bmp, which shows
    // the browsed picture if one is held, or else the file of that name on disk, falling back to
    // back.gif.
    if (ShowWallpaper->isChecked() && !Text1->text().isEmpty() && !namesChosenPicture() &&
        !QFileInfo(Text1->text()).isFile())
        Text1->setText(programFile("Wallpaper.bmp"));
    ApplySettings();
    LVState &lv = LV();
    // From CD nothing is written and LV is not reloaded, only the main window's look changes.
    if (lv.RunningFromCd) {
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("RunCD")),
                    MsgIcon::Information);
    } else {
        bool saved = true;
        if (namesChosenPicture())
            saved = saveAsBmp(chosenWallpaper_, Text1->text());
        SettingsValues v;
        v.showThumbnails = SetThumbnails->isChecked();
        v.showTipsAtStartup = ShowTips->isChecked();
        v.languageName = chosenLanguage();
        v.lyricsFontName = Combo1->currentIndex() >= 0 ? Combo1->currentText() : lv.LyricsFontName;
        v.toolbarIconSet = QString::number(Combo3->currentIndex() + 1);
        v.useWallpaper = ShowWallpaper->isChecked();
        v.wallpaperFile = Text1->text();
        v.useInternalViewer = UseImage->isChecked();
        v.useInternalPlayer = UsePlayer->isChecked();
        v.showPlayerOnSound = UsePlayerB->isChecked();
        v.appendToPlaylist = UsePlayerC->isChecked();
        // SaveSettings comes first in the expression so it runs even when the bitmap could not be
        // written.
        saved = SaveSettings(v) && saved;
        // The reload puts the saved values into LV; when saving failed, the block below sets the
        // chosen values again.
        LoadSettings();
        if (!saved)
            showMessage(this,
                        QStringLiteral("The settings could not be saved in the program folder. They are in effect "
                                       "until Larkvale ends."),
                        MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Settings not saved"));
        if (!saved) {
            // What was chosen stays in effect for this run.
            lv.ShowThumbnails = v.showThumbnails;
            lv.ShowTipsAtStartup = v.showTipsAtStartup;
            lv.LanguageName = v.languageName;
            lv.LyricsFontName = v.lyricsFontName;
            lv.ToolbarIconSet = v.toolbarIconSet;
            lv.UseWallpaper = v.useWallpaper;
            lv.WallpaperFile = v.wallpaperFile;
            lv.UseInternalViewer = v.useInternalViewer;
            lv.UseInternalPlayer = v.useInternalPlayer;
            lv.ShowPlayerOnSound = v.showPlayerOnSound;
            lv.AppendToPlaylist = v.appendToPlaylist;
        }
        // Texts are refreshed only outside the CD case, and only when the main window provides the
        // callback.
        if (mainWindowAppearance().refreshTexts)
            mainWindowAppearance().refreshTexts();
    }
    // closing_ tells closeEvent that this path has already handled the settings, so they are not
    // restored over OK's result.
    closing_ = true;
    close();
}

void OptionsForm::onCancelClicked()
{
    restoreSaved();
    closing_ = true;
    close();
}

// Reloads LV (not from CD), then redraws the toolbar and wallpaper from it; a missing or
// unreadable saved file gives back.gif, and a disabled wallpaper gives a null pixmap.
void OptionsForm::restoreSaved()
{
    LVState &lv = LV();
    if (!lv.RunningFromCd)
        LoadSettings();
    const auto &appearance = mainWindowAppearance();
    if (appearance.setToolbarIcons)
        appearance.setToolbarIcons(toolbarIconSetNumber(lv.ToolbarIconSet));
    if (appearance.setWallpaper) {
        QPixmap picture;
        if (lv.UseWallpaper) {
            picture = !lv.WallpaperFile.isEmpty() && QFileInfo(lv.WallpaperFile).isFile() ? loadPixmap(lv.WallpaperFile)
                                                                                          : QPixmap();
            if (picture.isNull())
                picture = loadPixmap(programFile("back.gif"));
        }
        appearance.setWallpaper(picture);
    }
}

void OptionsForm::closeEvent(QCloseEvent *event)
{
    // The close box acts as Cancel.
    if (!closing_)
        restoreSaved();
    // A new opening makes a new dialog, also before this one is deleted.
    forgetSingleWindow(this);
    // Closing is never refused.
    event->accept();
}

void OptionsForm::keyPressEvent(QKeyEvent *event)
{
    // Escape takes the Cancel path and does not reach QDialog, so the dialog's own reject is not
    // used.
    if (event->key() == Qt::Key_Escape) {
        onCancelClicked();
        return;
    }
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab steps through the tabs and wraps: with two tabs, (1 + 1) % 2 takes tab 1 back
        // to tab 0.
        tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lv
