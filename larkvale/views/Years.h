#pragma once
// The contest chooser: ten contest logos at a time, of the finals or of the
// semi-finals; a click opens the contest window or the semi-final window of
// that year. It opens on the finals with the last ten contests showing.
#include "larkvale/views/PictureChooser.h"

#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>

#include <array>

namespace lv {

class Years : public PictureChooser {
    Q_OBJECT
public:
    // Shows the chooser, modal (loading it when it is not loaded).
    static Years *choose();
    static Years *loaded();

    QGroupBox *Options = nullptr;
    // 0: semi-finals, 1: finals.
    std::array<QRadioButton *, 2> OptionsSemi{};

protected:
    QString pictureFor(const QString &entry) const override;
    void onButtonClicked(int k) override;

private:
    explicit Years(QWidget *parent);
    void onOptionsSemiClicked(int index);
};

} // namespace lv
