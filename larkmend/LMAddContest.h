#pragma once
// The contest package creator: the final of one year as a table of up to 25
// entries with the contest's details and logo, written as an update package
// into the work folder Larkmends and zipped into LMPackages\larkmend<N>.zip.
#include "larkmend/CreatorTable.h"

#include <QImage>

class QListWidget;

namespace lv {

struct ZipResult;

class LMAddContest : public CreatorTable {
    Q_OBJECT
public:
    explicit LMAddContest(const QString &year, QWidget *parent = nullptr);
    // The window for a year typed in the wizard, or nullptr after a message
    // when the year is refused.
    static LMAddContest *open(const QString &year);

    static constexpr int Rows = 25;
    int PackageNumber = 0;
    // True while the archive is being made (the window takes no input then).
    bool isZipping() const { return zipping_; }
    // The host city written ("" until one is).
    QString city() const;

public slots:
    void onLabel2Clicked();   // city and the five details
    void onImage1Clicked();   // logo
    void onCommand2Clicked(); // Create File
    void onCommand1Clicked(); // Cancel

signals:
    // The completion has acted on the zip job's end (success or not).
    void packageFinished(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void onZipFinished(const ZipResult &result);
    void failed(const QString &description);
    // Asks one text; a double quote is refused and the question repeated.
    QString askText(const QString &prompt);

    class ClickableLabel *Label2;
    QListWidget *ContestInfo;
    class ClickableLabel *Image1;
    QLabel *ContestImageS;
    QPushButton *Command2;
    QPushButton *Command1;
    QImage logo_;
    bool zipping_ = false;
};

} // namespace lv
