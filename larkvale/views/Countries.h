#pragma once
// The country chooser: ten flags at a time; a click views the country's card,
// hands the country to the entry editor or restores its previous entries, as
// CountryAction says. A click hides the chooser; it keeps its page until it is
// closed.
#include "larkvale/views/PictureChooser.h"

#include <QPointer>

namespace lv {

class Countries : public PictureChooser {
    Q_OBJECT
public:
    // Shows the chooser (loading it when it is not loaded), modal or modeless.
    static Countries *choose(bool modal);
    // The chooser while it is loaded, else nullptr.
    static Countries *loaded();

protected:
    QString pictureFor(const QString &entry) const override;
    void onButtonClicked(int k) override;

private:
    explicit Countries(QWidget *parent);
};

} // namespace lv
