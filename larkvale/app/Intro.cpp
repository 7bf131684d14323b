#include "larkvale/app/Intro.h"
#include "platform/Twips.h"

#include "database/CountryList.h"
#include "database/ProgramFolder.h"
#include "larkvale/shell/LV.h"
#include "larkvale/app/Main.h"
#include "larkvale/extras/BackupRestore.h"
#include "larkvale/app/StartupPictures.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "packages/PackageFormat.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <limits>

namespace lv {
namespace {

// The start-up benchmark, and only it, sets this variable: the main window
// then opens at once instead of after the splash's delay, and once it has
// been painted for the first time the program writes "painted" on its
// standard output and ends, so the benchmark times the start of the process
// to the painted window as the user sees it, minus the fixed delay.
constexpr char FirstPaintVariable[] = "LARKVALE_BENCH_FIRST_PAINT";

bool timingFirstPaint()
{
    return qEnvironmentVariableIsSet(FirstPaintVariable);
}

// Watches the document area of the main window: its first paint is the last
// one of the window's first frame (children paint after their parents), and
// the report waits for the event loop, so the frame is on screen by then.
class FirstPaintReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool reported_ = false;
};

bool pendingPackagesExist()
{
    return hasPendingPackage(ProgramFolder::path());
}
}

Intro::Intro() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // The main window's pictures are decoded meanwhile on a worker thread.
    StartupPictures::prefetch();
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

    // Left-overs of an earlier run. A restore that was stopped midway is
    // finished when all its files were staged, else its staging is removed:
    // every file of the database is then the backup's or the old one.
    for (const char *name : {"image1.wmf", "image2.wmf"})
        QFile::remove(ProgramFolder::file(QLatin1String(name)));
    recoverInterruptedRestore();

    SetDefaultSettings();
    lv.RunningFromCd = DetectRunningFromCd();
    LoadSettings();

    // The main window fills its country list from the same lines.
    countryLines_ = readCountryLines();
    const qsizetype countries = nonEmptyLines(countryLines_).size();
    lv.LastCountryIndex = static_cast<qint16>(std::min<qsizetype>(countries, std::numeric_limits<qint16>::max()) - 1);

    QDir::setCurrent(ProgramFolder::path());
    TimeToGo->start(timingFirstPaint() ? 0 : Delay);
    return true;
}

void Intro::onTimeToGo()
{
    TimeToGo->stop();
    main_ = new Main(countryLines_);
    main_->setAttribute(Qt::WA_DeleteOnClose);
    if (timingFirstPaint())
        main_->client()->viewport()->installEventFilter(new FirstPaintReporter(main_));
    main_->showMaximized();
    main_->ConvertPendingFiles();
    Main *shown = main_;
    close();
    if (LV().ShowTipsAtStartup && WindowRegistry::hasCommand(RegistryCommand::Tips)) {
        lockMainWindow();
        if (!WindowRegistry::runCommand(RegistryCommand::Tips))
            unlockMainWindow();
    }
    wait_.reset();
    emit mainWindowShown(shown);
}

} // namespace lv
