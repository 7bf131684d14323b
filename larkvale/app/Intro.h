#pragma once
// The start-up of the main program: the splash window. Its load offers to
// install pending update packages, prepares the shared state and arms a timer
// that opens the main window 700 ms later.
#include "larkvale/app/Main.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace lv {

class WaitCursor;

class Intro : public QWidget {
    Q_OBJECT
public:
    static constexpr int Delay = 700;

    Intro();
    ~Intro() override;
    // The load. False when the program ends at once (the update program was
    // started to install pending packages); the splash is closed then.
    bool load();

    QTimer *TimeToGo;
    QLabel *Picture;
    // The main window once the timer has opened it.
    Main *mainWindow() const { return main_; }

signals:
    void mainWindowShown(lv::Main *window);

private:
    void onTimeToGo();
    QStringList countryLines_;
    QPointer<Main> main_;
    std::unique_ptr<WaitCursor> wait_;
};

} // namespace lv
