#pragma once
// Shared set-up of the country card tests: a fresh program folder with a
// small language file, the shared state reset, and a card opened the way the
// choosers open it.
#include "larkvale/shell/LV.h"
#include "larkvale/views/SeeCountry.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace lvtest {

inline const char *CardLanguageFile =
    "[Messages]\r\nFileNotFound=The file was not found.\r\nNotSupported=This kind of file is not supported.\r\n"
    "ProgramNotFound=No program opens this file.\r\n"
    "[CountryCard]\r\nShowEntries=All Entries\r\nHideEntries=Hide Entries\r\nAllParticipations=All participations of\r\n"
    "Participation=Participation in\r\nPrevious=Previous\r\nNext=Next\r\nGoTo=Go To\r\nEntries=Entries\r\n"
    "[Common]\r\nChooseYear=Choose a year\r\nCancel=Cancel\r\nSongTitle=Title\r\n";

// The bytes of a JPEG picture of one colour.
inline QByteArray jpegBytes(int w, int h, const QColor &colour = Qt::red)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

class CardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::resetLV();
        folder.write(QStringLiteral("LANG/English.ini"), QByteArray(CardLanguageFile));
        lv::LV().LanguageName = QStringLiteral("English");
    }
    void TearDown() override { lv::resetLV(); }

    // Opens a card of the country as the country chooser does (view from the
    // first entry).
    lv::SeeCountry *openCard(const QString &country, lv::CountryAction action = lv::CountryAction::View,
                             int entryNo = 0)
    {
        lv::LV().CurrentCountry = country;
        lv::LV().CountryAction = action;
        lv::LV().CurrentEntryNo = entryNo;
        cards.push_back(std::make_unique<lv::SeeCountry>());
        return cards.back().get();
    }

    template <class T = QLabel>
    static T *control(QWidget *card, const char *name)
    {
        T *w = card->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString text(QWidget *card, const char *name) { return control(card, name)->text(); }
    static QString tip(QWidget *card, const char *name) { return control<QWidget>(card, name)->toolTip(); }
    static bool enabled(QWidget *card, const char *name) { return control<QWidget>(card, name)->isEnabled(); }

    TempProgramFolder folder;
    std::vector<std::unique_ptr<lv::SeeCountry>> cards;
};

} // namespace lvtest
