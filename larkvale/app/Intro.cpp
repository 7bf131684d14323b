#include "larkvale/app/Intro.h"
#include "platform/Twips.h"

#include "database/CountryList.h"
#include "database/ProgramFolder.h"
#include "larkvale/shell/LV.h"
#include "larkvale/app/Main.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace lv {
namespace {

bool pendingPackagesExist()
{
    return !QDir(ProgramFolder::path())
                .entryList({QStringLiteral("larkmend*.lvu")}, QDir::Files, QDir::NoSort)
                .isEmpty();
}
}

Intro::Intro()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Intro"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Larkvale: Eurovision Song Contest Database"));
    setFixedSize(twips(7560), twips(6045));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    Picture = new QLabel(this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->setGeometry(rect());
    Picture->setAlignment(Qt::AlignCenter);
    Picture->setPixmap(loadPixmap(ProgramFolder::file(QStringLiteral("ICONS\\intro.png"))));

    TimeToGo = new QTimer(this);
    TimeToGo->setObjectName(QStringLiteral("TimeToGo"));
    TimeToGo->setSingleShot(true);
    connect(TimeToGo, &QTimer::timeout, this, &Intro::onTimeToGo);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Intro::~Intro() = default;

bool Intro::load()
{
    LVState &lv = LV();
    wait_ = std::make_unique<WaitCursor>();
    lv.ToolbarIconSet = QStringLiteral("1");
    show();
    repaint();

    if (pendingPackagesExist()) {
        const MsgAnswer answer = showMessage(
            this,
            QStringLiteral("One or more Update Package(s) on Larkvale's folder. Do you want to run Larkvale "
                           "Update Program to install these packages?"),
            MsgIcon::Information, MsgButtons::YesNo, QStringLiteral("Update available"));
        // When the update program cannot start, the user has been told and
        // Larkvale goes on.
        if (answer == MsgAnswer::Yes &&
            StartSiblingProgramOrTell(this, QStringLiteral("Larkmend"), {QStringLiteral("update")})) {
            wait_.reset();
            close();
            return false;
        }
    }

    // Left-overs of an earlier run.
    for (const char *name : {"image1.wmf", "image2.wmf"})
        QFile::remove(ProgramFolder::file(QLatin1String(name)));

    SetDefaultSettings();
    lv.RunningFromCd = DetectRunningFromCd();
    LoadSettings();

    // The main window fills its country list from the same lines.
    countryLines_ = readCountryLines();
    const qsizetype countries = nonEmptyLines(countryLines_).size();
    lv.LastCountryIndex =
        static_cast<qint16>(std::min<qsizetype>(countries, std::numeric_limits<qint16>::max()) - 1);

    QDir::setCurrent(ProgramFolder::path());
    TimeToGo->start(Delay);
    return true;
}

void Intro::onTimeToGo()
{
    TimeToGo->stop();
    main_ = new Main(countryLines_);
    main_->setAttribute(Qt::WA_DeleteOnClose);
    main_->showMaximized();
    main_->ConvertPendingFiles();
    Main *shown = main_;
    close();
    if (LV().ShowTipsAtStartup && WindowRegistry::hasCommand(QStringLiteral("Tips"))) {
        lockMainWindow();
        if (!WindowRegistry::runCommand(QStringLiteral("Tips")))
            unlockMainWindow();
    }
    wait_.reset();
    emit mainWindowShown(shown);
}

} // namespace lv
