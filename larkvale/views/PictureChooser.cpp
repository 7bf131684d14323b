#include "larkvale/views/PictureChooser.h"

#include "larkvale/shell/SharedServices.h"
#include "platform/Images.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QVBoxLayout>

namespace lv {
namespace {
const QSize PictureSize(97, 80);
// Buttons grow to show the longest caption of the list whole, up to this
// width; a caption longer still (no real country name) is shortened on the
// button and shown whole in its tooltip.
constexpr int WidestButton = 240;

// The picture fitted into the button's picture area (never enlarged).
QIcon buttonPicture(const QString &file)
{
    if (file.isEmpty())
        return QIcon();
    QPixmap p = loadPixmap(file);
    if (p.isNull())
        return QIcon();
    if (p.width() > PictureSize.width() || p.height() > PictureSize.height())
        p = p.scaled(PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QIcon(p);
}
}

PictureChooser::PictureChooser(const QString &windowName, const QString &buttonName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(windowName);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    for (int k = 0; k < 10; ++k) {
        auto *b = new QToolButton(this);
        b->setObjectName(buttonName + QLatin1Char('_') + QString::number(k));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(PictureSize);
        b->setFixedSize(PictureSize.width() + 24, PictureSize.height() + 34);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, k] { onButtonClicked(k); });
        grid->addWidget(b, k / 5, k % 5);
        Buttons[k] = b;
    }

    VScroll1 = new QScrollBar(Qt::Horizontal, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(1, 1);
    VScroll1->setPageStep(10);
    VScroll1->setSingleStep(1);
    VScroll1->setValue(1);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { fillButtons(); });

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();

    vbCancel = new QPushButton(this);
    vbCancel->setObjectName(QStringLiteral("vbCancel"));
    vbCancel->setAutoDefault(false);
    connect(vbCancel, &QPushButton::clicked, this, &QWidget::close);

    extras = new QWidget(this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(extras);
    bottom->addStretch();
    bottom->addWidget(vbCancel, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(VScroll1);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString PictureChooser::entryAt(int k) const
{
    const int index = VScroll1->value() + k - 1;
    if (index < 0 || index >= List1->count())
        return QString();
    return List1->item(index)->text();
}

void PictureChooser::setEntries(const QStringList &entries)
{
    const QSignalBlocker block(VScroll1);
    List1->clear();
    List1->addItems(entries);
    const int n = static_cast<int>(entries.size());
    // With ten entries or fewer every one shows on the first page; the bar
    // then has nothing to page through.
    VScroll1->setRange(1, std::max(1, n - 9));
    VScroll1->setValue(1);
    VScroll1->setEnabled(n > 10);
    fitButtonsToCaptions();
}

void PictureChooser::fitButtonsToCaptions()
{
    // The widest caption of the whole list decides, so that the buttons keep
    // one width while the user pages. A probe button asks the style what a
    // caption needs beside the picture.
    QToolButton probe;
    probe.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    probe.setIconSize(PictureSize);
    probe.setFont(Buttons[0]->font());
    probe.setStyle(Buttons[0]->style());
    int width = PictureSize.width() + 24;
    for (int i = 0; i < List1->count(); ++i) {
        probe.setText(List1->item(i)->text().replace(QLatin1Char('&'), QStringLiteral("&&")));
        width = std::max(width, probe.sizeHint().width());
    }
    width = std::min(width, WidestButton);
    for (QToolButton *b : Buttons)
        b->setFixedWidth(width);
}

void PictureChooser::fillButtons()
{
    for (int k = 0; k < 10; ++k) {
        const QString entry = entryAt(k);
        QString caption = entry;
        Buttons[k]->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        Buttons[k]->setToolTip(entry);
        Buttons[k]->setIcon(entry.isEmpty() ? QIcon() : buttonPicture(pictureFor(entry)));
    }
}

void PictureChooser::showAs(bool modal)
{
    if (!isVisible()) {
        setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        // Centred on the screen, as every time it is shown.
        adjustSize();
        QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void PictureChooser::closeEvent(QCloseEvent *event)
{
    unlockMainWindow();
    event->accept();
}

void PictureChooser::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lv
